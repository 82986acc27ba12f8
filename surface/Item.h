// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>

class QPainter;

// Something drawn on the picture. Items paint themselves in the surface's logical coordinates;
// the painter they are given decides the resolution.
class Item
{
public:
    virtual ~Item() = default;
    virtual void paint(QPainter &painter) const = 0;
    // Everything paint() may touch, antialiased edges included.
    virtual QRectF bounds() const = 0;
    // About what the item takes in memory.
    virtual size_t bytes() const { return 128; }
};
