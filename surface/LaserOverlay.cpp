// SPDX-License-Identifier: GPL-3.0-or-later
#include "LaserOverlay.h"

#include "PenSettings.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <algorithm>

namespace {

// Needs at least one point, which LaserTrail keeps to: it removes a trail once its last point is
// dropped.
QPainterPath pathThrough(const QVector<QPointF> &points)
{
    QPainterPath path(points.first());
    for (int i = 1; i < points.size(); ++i)
        path.lineTo(points.at(i));
    // A press without a move shows as a dot.
    if (points.size() == 1)
        path.lineTo(points.first() + QPointF(0.01, 0));
    return path;
}

} // namespace

LaserOverlay::LaserOverlay(PenSettings &pen, QWidget *surface) : QWidget(surface), m_pen(pen)
{
    setObjectName(QStringLiteral("激光笔"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(surface->rect());
    // The filter lets the overlay follow the surface's size.
    surface->installEventFilter(this);
    // Never restarted: all the trail's times are read from this one clock, so they can be
    // compared.
    m_clock.start();
    m_fade.setInterval(16);
    connect(&m_fade, &QTimer::timeout, this, &LaserOverlay::tick);
    hide();
}

void LaserOverlay::press(const QPointF &at)
{
    m_trail.press(at, m_clock.elapsed());
    m_last = at;
    if (isHidden()) {
        setGeometry(parentWidget()->rect());
        show();
    }
    raise();
    repaintTrails();
}

void LaserOverlay::move(const QPointF &at)
{
    // The glow reaches beyond the points, so the area is widened by its full width and 2 more: a
    // pen of 4 gives a glow of 14 and a margin of 16.
    m_trail.move(at, m_clock.elapsed());
    // Only the new piece changes while the trail is held.
    const int margin = int(glowWidth()) + 2;
    const QRect piece = QRectF(m_last, at)
                            .normalized()
                            .toAlignedRect()
                            .adjusted(-margin, -margin, margin, margin);
    update(piece);
    // Remembered so that the next repaintTrails() also covers this piece.
    m_painted |= piece;
    m_last = at;
    emit trailsChanged();
}

void LaserOverlay::release()
{
    m_trail.release(m_clock.elapsed());
    // A held trail does not change with time, so the timer waits for the release.
    if (m_trail.fading(m_clock.elapsed()))
        m_fade.start();
}

void LaserOverlay::tick()
{
    // One reading for the whole tick, so that dropping trails and testing for a fade agree on
    // which are over.
    const qint64 now = m_clock.elapsed();
    m_trail.forgetFaded(now);
    if (!m_trail.fading(now))
        m_fade.stop();
    // Fading can be over while a trail is still held; the overlay hides only when no points are
    // left. Hiding goes through hideEvent(), which resets the rest.
    if (m_trail.pointCount() == 0)
        hide();
    else
        repaintTrails();
}

void LaserOverlay::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Drops a held trail too; a move or release that still follows finds no trail to act on.
    m_trail = LaserTrail();
    m_fade.stop();
    m_painted = QRect();
    emit trailsChanged();
}

QRegion LaserOverlay::coreRegion() const
{
    QRegion region;
    if (isHidden())
        return region;
    QPainterPathStroker stroker;
    // The same quarter of the glow that paintEvent() gives the core, so that the shape and the
    // painted core match.
    stroker.setWidth(glowWidth() * 0.25);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    for (const LaserTrail::Piece &piece : m_trail.visible(m_clock.elapsed())) {
        // A faded core would show dark without the desktop under it to blend with.
        if (piece.opacity < 0.5)
            continue;
        region
            += QRegion(stroker.createStroke(pathThrough(piece.points)).toFillPolygon().toPolygon());
    }
    return region;
}

qreal LaserOverlay::glowWidth() const
{
    // Three times the pen width within limits: 4 gives 12, raised to 14; 10 gives 30; 20 gives 60,
    // cut to 48.
    return std::clamp(m_pen.width() * 3.0, 14.0, 48.0);
}

void LaserOverlay::repaintTrails()
{
    const int margin = int(glowWidth()) + 2;
    const QRect now = m_trail.bounds().toAlignedRect().adjusted(-margin, -margin, margin, margin);
    // The old area is repainted with the new one, or the pixels of trails just dropped would stay
    // on screen.
    update(now | m_painted);
    // Without points, `now` is only the margin around the origin, not worth remembering.
    m_painted = m_trail.pointCount() ? now : QRect();
    emit trailsChanged();
}

bool LaserOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The surface must still handle the event itself.
    return false;
}

void LaserOverlay::paintEvent(QPaintEvent *)
{
    const QList<LaserTrail::Piece> pieces = m_trail.visible(m_clock.elapsed());
    if (pieces.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = m_pen.colour();
    const qreal glow = glowWidth();
    for (const LaserTrail::Piece &piece : pieces) {
        const QPainterPath path = pathThrough(piece.points);
        // A wide faint halo, a narrower brighter one, then the core in the pen colour with a
        // white heart: bright on any picture.
        QColor halo = colour;
        // Each layer's own alpha is multiplied by the trail's opacity, so they fade in step: at
        // 0.5 the halo has 0.09, the core 0.5 and the heart 0.4.
        halo.setAlphaF(float(0.18 * piece.opacity));
        painter.strokePath(path, QPen(halo, glow, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        halo.setAlphaF(float(0.35 * piece.opacity));
        painter.strokePath(
            path, QPen(halo, glow * 0.55, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QColor core = colour;
        core.setAlphaF(float(piece.opacity));
        painter.strokePath(
            path, QPen(core, glow * 0.25, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QColor heart = QColor(255, 255, 255);
        heart.setAlphaF(float(0.8 * piece.opacity));
        painter.strokePath(
            path, QPen(heart, glow * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
}
