// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <memory>

class QPainter;
class QTransform;

// Something drawn on the picture. Items paint themselves in the surface's logical coordinates;
// the painter they are given decides the resolution. An item never changes once drawn: editing
// it makes a new one, and the old one stays as it was for the undo.
class Item
{
public:
    virtual ~Item() = default;
    virtual void paint(QPainter &painter) const = 0;
    // Everything paint() may touch, antialiased edges included.
    virtual QRectF bounds() const = 0;
    // What its geometry spans, without the pen's reach beyond it or antialiasing: sizing the
    // item maps this, and the margin round it stays.
    virtual QRectF outline() const { return bounds(); }
    // About what the item takes in memory.
    virtual size_t bytes() const { return 128; }

    // Whether the user can pick the item up to move or change it (an eraser's stroke only takes
    // pixels away, and has nothing to pick up).
    virtual bool selectable() const { return true; }
    // Whether a click at `at` is on the item: on its painted pixels, within `reach`.
    virtual bool touches(const QPointF &at, qreal reach) const;
    // The item moved and sized by a transformation that only scales and translates; null for an
    // item that cannot be.
    virtual std::shared_ptr<const Item> placed(const QTransform &transform) const = 0;
    // The item in another colour; null when it has no colour of its own or has this one.
    virtual std::shared_ptr<const Item> recoloured(const QColor &) const { return nullptr; }
    // The item as the pen at this width would have drawn it; null when the width means nothing
    // for it or gives what it is.
    virtual std::shared_ptr<const Item> withPenWidth(int) const { return nullptr; }
};
