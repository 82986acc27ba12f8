#include "Canvas.h"

#include "capture/ScreenPicture.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

Canvas::Canvas(QWidget *parent)
    : QWidget(parent)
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
    update(area);
}

void Canvas::drawLine(const QPoint &from, const QPoint &to)
{
    QPainter painter(&strokeLayer());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(m_penColour, m_penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(from, to);
    const int margin = m_penWidth / 2 + 2;
    update(QRect(from, to).normalized().adjusted(-margin, -margin, margin, margin));
}

void Canvas::copy(const QRect &source, Canvas &destination, const QPoint &at, CopyMode mode) const
{
    const QRect inside = source.normalized() & rect();
    if (inside.isEmpty())
        return;
    QImage pixels = shownImage(inside);
    if (mode == CopyMode::Inverted)
        pixels.invertPixels(QImage::InvertRgb);
    destination.pastePixels(pixels, at + (inside.topLeft() - source.normalized().topLeft()));
}

QImage Canvas::shownImage(const QRect &region) const
{
    const QRect area = region & rect();
    QImage shown(area.size(), QImage::Format_RGB32);
    if (area.isEmpty())
        return shown;
    QPainter painter(&shown);
    painter.translate(-area.topLeft());
    paintBackground(painter, area);
    if (!m_strokes.isNull())
        painter.drawImage(area.topLeft(), m_strokes, area);
    return shown;
}

void Canvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    for (const QRect &area : event->region()) {
        paintBackground(painter, area);
        if (!m_strokes.isNull())
            painter.drawImage(area.topLeft(), m_strokes, area);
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
    const QRectF source(region.x() * scale, region.y() * scale, region.width() * scale,
        region.height() * scale);
    const QRect covered = region & QRect(QPoint(0, 0), (m_background.size() / scale));
    if (covered != region)
        painter.fillRect(region, m_backgroundColour);
    if (qFuzzyCompare(scale, 1.0))
        painter.drawImage(region.topLeft(), m_background, region);
    else
        painter.drawImage(QRectF(region), m_background, source);
}

void Canvas::pastePixels(const QImage &pixels, const QPoint &at)
{
    QPainter painter(&strokeLayer());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(at, pixels);
    update(QRect(at, pixels.size()));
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
