// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shape.h"

#include "ShapeGeometry.h"

#include <QPainter>
#include <QTransform>

// Keeps a line, arrow, rectangle or ellipse as two points, a colour and a width, and paints it
// from these alone. A shape does not change once made: placed, recoloured and withPenWidth build a
// new one, and the latter two return null when the value is already the one asked for. outline is
// the bare geometry and bounds adds room for the pen, so whatever paint draws has to stay inside
// bounds.
Shape::Shape(Kind kind, const QLineF &span, const QColor &colour, qreal width)
    : m_kind(kind), m_span(span), m_colour(colour), m_width(width)
{ }

void Shape::paint(QPainter &painter) const
{
    // Rectangles keep square corners; lines and ellipses round ends and joins.
    const Qt::PenJoinStyle join = m_kind == Kind::Rectangle ? Qt::MiterJoin : Qt::RoundJoin;
    painter.setPen(QPen(m_colour, m_width, Qt::SolidLine, Qt::RoundCap, join));
    painter.setBrush(Qt::NoBrush);
    // The points may lie either way round, so boxes use the normalized rectangle; lines and arrows
    // use the span itself, whose direction places the head.
    const QRectF box = QRectF(m_span.p1(), m_span.p2()).normalized();
    switch (m_kind) {
    case Kind::Line:
        painter.drawLine(m_span);
        break;
    case Kind::Arrow: {
        const ShapeGeometry::Arrow arrow = ShapeGeometry::arrow(m_span, m_width);
        painter.drawLine(arrow.shaft);
        if (!arrow.head.isEmpty()) {
            // Filled without a pen, since an outline would push the tip past the end of the span.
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

std::shared_ptr<const Item> Shape::placed(const QTransform &transform) const
{
    // Only the two points are mapped: the line keeps its thickness however far the shape is sized.
    return std::make_shared<Shape>(m_kind, transform.map(m_span), m_colour, m_width);
}

std::shared_ptr<const Item> Shape::recoloured(const QColor &colour) const
{
    if (colour == m_colour)
        return nullptr;
    return std::make_shared<Shape>(m_kind, m_span, colour, m_width);
}

std::shared_ptr<const Item> Shape::withPenWidth(int penWidth) const
{
    if (penWidth == m_width)
        return nullptr;
    return std::make_shared<Shape>(m_kind, m_span, m_colour, penWidth);
}

QRectF Shape::outline() const
{
    QRectF reach = QRectF(m_span.p1(), m_span.p2()).normalized();
    // The head is wider than the line: a level arrow of width 2 has points of no height, yet its
    // head reaches 5 to either side.
    if (m_kind == Kind::Arrow)
        reach |= ShapeGeometry::arrow(m_span, m_width).head.boundingRect();
    return reach;
}

QRectF Shape::bounds() const
{
    const QRectF reach = outline();
    // Half the width outside the outline (a mitred corner reaches no further on a right angle),
    // and two pixels for antialiasing.
    const qreal margin = m_width / 2 + 2;
    return reach.adjusted(-margin, -margin, margin, margin);
}
