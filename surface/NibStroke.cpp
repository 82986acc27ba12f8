// SPDX-License-Identifier: GPL-3.0-or-later
#include "NibStroke.h"

#include <QPainter>
#include <QTransform>

// The nib is a diagonal edge from each point to the point plus the slant: a slant of 8 reaches (8,
// 8) further.
NibStroke::NibStroke(const QColor &colour, qreal slant)
    : m_colour(colour), m_slant(slant, slant) { }

int NibStroke::add(const QPointF &point)
{
    m_points.append(point);
    const int index = int(m_points.size()) - 1;
    // The point must be in the list by now, as the piece's bounds are worked out from it and the
    // one before.
    m_bounds |= pieceBounds(index);
    return index;
}

std::shared_ptr<const Item> NibStroke::copy(
    const QTransform &transform, qreal slant, const QColor &colour) const
{
    auto made = std::make_shared<NibStroke>(colour, slant);
    // Only the points are transformed, so sizing a stroke leaves its nib as it was; going through
    // add() builds the new bounds.
    for (const QPointF &point : m_points)
        made->add(transform.map(point));
    return made;
}

QRectF NibStroke::outline() const
{
    QRectF spanned;
    for (const QPointF &point : m_points)
        spanned |= QRectF(point, point + m_slant).normalized();
    return spanned;
}

std::shared_ptr<const Item> NibStroke::placed(const QTransform &transform) const
{
    return copy(transform, m_slant.x(), m_colour);
}

std::shared_ptr<const Item> NibStroke::recoloured(const QColor &colour) const
{
    if (colour == m_colour)
        return nullptr;
    return copy(QTransform(), m_slant.x(), colour);
}

std::shared_ptr<const Item> NibStroke::withPenWidth(int penWidth) const
{
    if (penWidth == m_slant.x())
        return nullptr;
    return copy(QTransform(), penWidth, m_colour);
}

QPolygonF NibStroke::sweep(int index) const
{
    const QPointF to = m_points.at(index);
    // The first point has none before it and is swept onto itself: the shape collapses to the
    // nib's edge, which the outline pen still makes visible.
    const QPointF from = m_points.at(index > 0 ? index - 1 : 0);
    return QPolygonF({ from, from + m_slant, to + m_slant, to });
}

void NibStroke::paintPiece(QPainter &painter, int index) const
{
    painter.setPen(QPen(m_colour, edgeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(m_colour);
    painter.drawPolygon(sweep(index));
}

QRectF NibStroke::pieceBounds(int index) const
{
    // Half the outline pen lies outside the polygon; the 2 more leave room for antialiasing.
    const qreal margin = edgeWidth / 2 + 2;
    return sweep(index).boundingRect().adjusted(-margin, -margin, margin, margin);
}

void NibStroke::paint(QPainter &painter) const
{
    for (int i = 0; i < m_points.size(); ++i)
        paintPiece(painter, i);
}
