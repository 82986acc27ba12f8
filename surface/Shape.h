// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Item.h"

#include <QLineF>

// A figure spanned by two points: a line, an arrow with its head at the second point, or the
// outline of the rectangle or the ellipse inside the rectangle the points span.
class Shape : public Item
{
public:
    enum class Kind { Line, Arrow, Rectangle, Ellipse };

    Shape(Kind kind, const QLineF &span, const QColor &colour, qreal width);
    void paint(QPainter &painter) const override;
    QRectF bounds() const override;
    QRectF outline() const override;
    std::shared_ptr<const Item> placed(const QTransform &transform) const override;
    std::shared_ptr<const Item> recoloured(const QColor &colour) const override;
    std::shared_ptr<const Item> withPenWidth(int penWidth) const override;

private:
    Kind m_kind;
    QLineF m_span;
    QColor m_colour;
    qreal m_width;
};
