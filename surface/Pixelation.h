// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Item.h"

// What lay under a rectangle, shown as coarse blocks of its average colours, so that a password
// or a name there cannot be read before a save. It keeps only the blocks.
class Pixelation : public Item
{
public:
    Pixelation(const QRectF &area, QImage blocks);

    void paint(QPainter &painter) const override;
    QRectF bounds() const override { return m_area; }
    size_t bytes() const override { return size_t(m_blocks.sizeInBytes()) + 128; }
    bool touches(const QPointF &at, qreal reach) const override;
    // The blocks go where the area goes: what they hide stays hidden, the blocks stretched.
    std::shared_ptr<const Item> placed(const QTransform &transform) const override;

    // The side of a block, in the picture's logical pixels: larger than the strokes of any text
    // a screen shows.
    static constexpr int blockSize = 12;
    // The blocks for the pixels under an area `logicalSize` large: each the average of what it
    // covers.
    static QImage blocksOf(const QImage &under, const QSizeF &logicalSize);

private:
    QRectF m_area;
    QImage m_blocks;
};
