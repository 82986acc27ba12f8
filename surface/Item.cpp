#include "Item.h"

#include <QPainter>

Stroke::Stroke(const QColor &colour, qreal width) : m_colour(colour), m_width(width) { }

int Stroke::add(const QPointF &point)
{
    m_points.append(point);
    const int index = int(m_points.size()) - 1;
    m_bounds |= segmentBounds(index);
    return index;
}

QPointF Stroke::segmentStart(int index) const
{
    // The first sample joins its own position: a dot.
    return m_points.at(index > 0 ? index - 1 : 0);
}

void Stroke::paintSegment(QPainter &painter, int index) const
{
    painter.setPen(QPen(m_colour, m_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawLine(segmentStart(index), m_points.at(index));
}

QRectF Stroke::segmentBounds(int index) const
{
    // Half the width for the round ends, and a pixel more for antialiasing.
    const qreal margin = m_width / 2 + 2;
    return QRectF(segmentStart(index), m_points.at(index))
        .normalized()
        .adjusted(-margin, -margin, margin, margin);
}

void Stroke::paint(QPainter &painter) const
{
    for (int i = 0; i < m_points.size(); ++i)
        paintSegment(painter, i);
}

Patch::Patch(const QPointF &at, const QImage &pixels) : m_at(at), m_pixels(pixels) { }

void Patch::paint(QPainter &painter) const
{
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(m_at, m_pixels);
    painter.restore();
}

QRectF Patch::bounds() const
{
    return QRectF(m_at, m_pixels.deviceIndependentSize());
}

Erase::Erase(const QRectF &area) : m_area(area.normalized()) { }

void Erase::paint(QPainter &painter) const
{
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(m_area, Qt::transparent);
    painter.restore();
}
