// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shape.h"

#include "ShapeGeometry.h"

#include <QPainter>

Shape::Shape(Kind kind, const QLineF &span, const QColor &colour, qreal width)
    : m_kind(kind), m_span(span), m_colour(colour), m_width(width)
{ }

void Shape::paint(QPainter &painter) const
{
    // Rectangles keep square corners; lines and ellipses round ends and joins.
    const Qt::PenJoinStyle join = m_kind == Kind::Rectangle ? Qt::MiterJoin : Qt::RoundJoin;
    painter.setPen(QPen(m_colour, m_width, Qt::SolidLine, Qt::RoundCap, join));
    painter.setBrush(Qt::NoBrush);
    const QRectF box = QRectF(m_span.p1(), m_span.p2()).normalized();
    switch (m_kind) {
    case Kind::Line:
        painter.drawLine(m_span);
        break;
    case Kind::Arrow: {
        const ShapeGeometry::Arrow arrow = ShapeGeometry::arrow(m_span, m_width);
        painter.drawLine(arrow.shaft);
        if (!arrow.head.isEmpty()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_colour);
            painter.drawPolygon(arrow.head);
        }
        break;
    }
    case Kind::Rectangle:
        painter.drawRect(box);
        break;
    case Kind::Ellipse:
        painter.drawEllipse(box);
        break;
    }
}

QRectF Shape::bounds() const
{
    QRectF reach = QRectF(m_span.p1(), m_span.p2()).normalized();
    if (m_kind == Kind::Arrow)
        reach |= ShapeGeometry::arrow(m_span, m_width).head.boundingRect();
    // Half the width outside the outline (a mitred corner reaches no further on a right angle),
    // and two pixels for antialiasing.
    const qreal margin = m_width / 2 + 2;
    return reach.adjusted(-margin, -margin, margin, margin);
}
