// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Item.h"

#include <memory>
#include <vector>

// A numbered step: a filled disc in the pen colour with its number in a colour that stands out on
// it, for "first this, then that" over a screenshot.
class Badge : public Item
{
public:
    Badge(const QPointF &centre, qreal radius, const QColor &fill, int number);

    void paint(QPainter &painter) const override;
    QRectF bounds() const override;
    QRectF outline() const override;
    int number() const { return m_number; }
    bool touches(const QPointF &at, qreal reach) const override;
    // The disc stays round: it takes the smaller of the two scales.
    std::shared_ptr<const Item> placed(const QTransform &transform) const override;
    std::shared_ptr<const Item> recoloured(const QColor &colour) const override;
    std::shared_ptr<const Item> withPenWidth(int penWidth) const override;

    // The disc's radius for a pen width: it grows with the pen, from 11 to 40 pixels.
    static qreal radiusFor(int penWidth);
    // The number the next badge takes: one more than the highest on the drawing, so that an undo
    // gives its number back and a wipe starts again at 1.
    static int nextNumber(const std::vector<std::shared_ptr<const Item>> &items);
    // Black or white, whichever stands out more on the fill.
    static QColor numberColour(const QColor &fill);

private:
    QPointF m_centre;
    qreal m_radius;
    QColor m_fill;
    int m_number;
};
