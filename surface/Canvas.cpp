#include "Canvas.h"

#include "capture/ScreenPicture.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace {

// Each colour component c becomes 255 - c; the pixel stays opaque. Works in place too.
void invertRow(quint32 *to, const quint32 *from, int width)
{
    for (int x = 0; x < width; ++x)
        to[x] = ~from[x] | 0xff000000u;
}

} // namespace

Canvas::Canvas(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    // Every pixel is painted by paintEvent, so Qt need not erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Canvas::setBackgroundColour(const QColor &colour)
{
    m_backgroundColour = colour;
    update();
}

void Canvas::setBackgroundPicture(const ScreenPicture &picture)
{
    m_background = picture.image();
    update();
}

void Canvas::clear()
{
    m_strokes = QImage();
    m_drawnBounds = QRect();
    m_strokesCoverAll = false;
    update();
}

void Canvas::clear(const QRect &region)
{
    const QRect area = region.normalized() & rect();
    if (area.isEmpty() || m_strokes.isNull())
        return;
    QPainter painter(&m_strokes);
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(area, Qt::transparent);
    m_strokesCoverAll = false;
    update(area);
}

void Canvas::drawLine(const QPoint &from, const QPoint &to)
{
    QPainter painter(&strokeLayer());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_penColour, m_penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(from, to);
    const int margin = m_penWidth / 2 + 2;
    const QRect touched = QRect(from, to).normalized().adjusted(-margin, -margin, margin, margin);
    markDrawn(touched);
    update(touched);
}

void Canvas::copy(const QRect &source, Canvas &destination, const QPoint &at, CopyMode mode) const
{
    // What lies outside either surface is dropped, on both sides alike.
    const QRect wanted = source.normalized();
    const QRect from = wanted & rect();
    const QPoint shift = at - wanted.topLeft();
    const QRect to = from.translated(shift) & destination.rect();
    if (to.isEmpty())
        return;
    const QRect area = to.translated(-shift);
    if (&destination == this) {
        // Onto itself: through a copy, so that no pixel is read after it was written.
        QImage pixels = shownImage(area);
        if (mode == CopyMode::Inverted)
            pixels.invertPixels();
        QPainter painter(&destination.strokeLayer());
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(to.topLeft(), pixels);
    } else {
        composeInto(destination.strokeLayer(), area, to.topLeft(), mode);
    }
    destination.markDrawn(to);
    destination.m_strokesCoverAll = destination.m_strokesCoverAll || to == destination.rect();
    destination.update(to);
}

QImage Canvas::shownImage(const QRect &region) const
{
    const QRect area = region & rect();
    QImage shown(area.size(), QImage::Format_ARGB32_Premultiplied);
    if (area.isEmpty())
        return shown.convertToFormat(QImage::Format_RGB32);
    composeInto(shown, area, QPoint(0, 0), CopyMode::Unchanged);
    return shown.convertToFormat(QImage::Format_RGB32);
}

// Writes what the region shows, opaque, into a 32-bit target at the given place.
void Canvas::composeInto(QImage &target, const QRect &region, const QPoint &at, CopyMode mode) const
{
    const bool invert = mode == CopyMode::Inverted;
    if (m_strokesCoverAll) {
        // One pass: the stroke layer is all there is to see.
        const int width = region.width();
        for (int y = 0; y < region.height(); ++y) {
            const auto *from
                = reinterpret_cast<const quint32 *>(m_strokes.constScanLine(region.y() + y))
                + region.x();
            auto *to = reinterpret_cast<quint32 *>(target.scanLine(at.y() + y)) + at.x();
            if (invert)
                invertRow(to, from, width);
            else
                std::memcpy(to, from, size_t(width) * 4);
        }
        return;
    }
    if (!copyBackgroundRows(target, region, at)) {
        QPainter painter(&target);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.translate(at - region.topLeft());
        paintBackground(painter, region);
    }
    const QRect strokes = region & m_drawnBounds;
    if (!m_strokes.isNull() && !strokes.isEmpty()) {
        QPainter painter(&target);
        painter.drawImage(strokes.topLeft() - region.topLeft() + at, m_strokes, strokes);
    }
    if (invert) {
        for (int y = 0; y < region.height(); ++y) {
            auto *row = reinterpret_cast<quint32 *>(target.scanLine(at.y() + y)) + at.x();
            invertRow(row, row, region.width());
        }
    }
}

// The background copied row by row where no scaling is involved; false where it is.
bool Canvas::copyBackgroundRows(QImage &target, const QRect &region, const QPoint &at) const
{
    const int width = region.width();
    if (m_background.isNull()) {
        const quint32 colour = m_backgroundColour.rgb() | 0xff000000u;
        for (int y = 0; y < region.height(); ++y)
            std::fill_n(
                reinterpret_cast<quint32 *>(target.scanLine(at.y() + y)) + at.x(), width, colour);
        return true;
    }
    const bool exact
        = m_background.size() == size() && m_background.format() == QImage::Format_RGB32;
    if (!exact)
        return false;
    for (int y = 0; y < region.height(); ++y) {
        const auto *from
            = reinterpret_cast<const quint32 *>(m_background.constScanLine(region.y() + y))
            + region.x();
        std::memcpy(reinterpret_cast<quint32 *>(target.scanLine(at.y() + y)) + at.x(), from,
            size_t(width) * 4);
    }
    return true;
}

void Canvas::markDrawn(const QRect &area)
{
    m_drawnBounds |= area & rect();
}

void Canvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (m_strokesCoverAll)
        painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRect &area : event->region()) {
        if (!m_strokesCoverAll)
            paintBackground(painter, area);
        const QRect strokes = area & m_drawnBounds;
        if (!m_strokes.isNull() && !strokes.isEmpty())
            painter.drawImage(strokes.topLeft(), m_strokes, strokes);
    }
}

void Canvas::paintBackground(QPainter &painter, const QRect &region) const
{
    if (m_background.isNull()) {
        painter.fillRect(region, m_backgroundColour);
        return;
    }
    // The picture is in device pixels; on a scaled screen it is mapped onto the logical surface.
    const qreal scale = qreal(m_background.width()) / qMax(1, width());
    const QRectF source(
        region.x() * scale, region.y() * scale, region.width() * scale, region.height() * scale);
    const QRect covered = region & QRect(QPoint(0, 0), (m_background.size() / scale));
    if (covered != region)
        painter.fillRect(region, m_backgroundColour);
    if (qFuzzyCompare(scale, 1.0))
        painter.drawImage(region.topLeft(), m_background, region);
    else
        painter.drawImage(QRectF(region), m_background, source);
}

QImage &Canvas::strokeLayer()
{
    if (m_strokes.size() != size()) {
        QImage layer(size(), QImage::Format_ARGB32_Premultiplied);
        layer.fill(Qt::transparent);
        if (!m_strokes.isNull()) {
            QPainter painter(&layer);
            painter.drawImage(0, 0, m_strokes);
        }
        m_strokes = layer;
        m_strokesCoverAll = false;
    }
    return m_strokes;
}

void Canvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit pressed(event->position().toPoint());
}

void Canvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit released(event->position().toPoint());
}

void Canvas::mouseMoveEvent(QMouseEvent *event)
{
    emit moved(event->position().toPoint());
}

void Canvas::resizeEvent(QResizeEvent *)
{
    // Strokes keep their place; the layer grows or shrinks on the next use.
    if (!m_strokes.isNull())
        strokeLayer();
}
