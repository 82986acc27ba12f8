/*
 * Paints items that replace pixels instead of blending over them, each setting its composition
 * mode between save() and restore() so that the painter's next user keeps its own.
 */
#include "Item.h"

#include <QPainter>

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

// A rectangle dragged up or to the left has a negative size until normalized.
Erase::Erase(const QRectF &area) : m_area(area.normalized()) { }

void Erase::paint(QPainter &painter) const
{
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.fillRect(m_area, Qt::transparent);
    painter.restore();
}
