// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Document.h"

#include <QRectF>
#include <QTransform>

// How the select tool reads the pointer: which item a click picks, which a rubber band takes,
// which corner of the frame is held, and what a drag of it makes of the frame.
class SelectionRules
{
public:
    enum class Corner { None, TopLeft, TopRight, BottomLeft, BottomRight };

    // The smallest side a frame is sized down to.
    static constexpr qreal smallestSide = 4;

    // The frame round the items: all their bounds.
    static QRectF frameOf(const ItemList &items);
    // The topmost selectable item a click at `at` touches (within `reach`); null where none.
    static std::shared_ptr<const Item> topmostAt(
        const ItemList &items, const QPointF &at, qreal reach);
    // Every selectable item wholly inside the band, in their order.
    static ItemList inside(const ItemList &items, const QRectF &band);
    // The selection with the item added, or taken out when it was in it.
    static ItemList toggled(const ItemList &selection, const std::shared_ptr<const Item> &item);
    static bool holds(const ItemList &items, const std::shared_ptr<const Item> &item);

    // The frame's corner within `reach` of the point, the nearest first.
    static Corner cornerAt(const QRectF &frame, const QPointF &at, qreal reach);
    static QPointF pointOf(const QRectF &frame, Corner corner);
    // The frame once the corner is dragged to `to`: the opposite corner stays where it is, the
    // dragged one never crosses it, and with `keepAspect` the frame keeps its proportions.
    static QRectF resized(const QRectF &frame, Corner corner, const QPointF &to, bool keepAspect);
    // The scaling and translation that takes one rectangle onto the other; a side of no length
    // keeps its scale.
    static QTransform mapping(const QRectF &from, const QRectF &to);
    // What sizes the items so that their frame (bounds) goes from `frame` to `wanted`: their
    // outlines (`outlines`, within the frame) are mapped, and their margins stay as they are.
    static QTransform sizing(const QRectF &frame, const QRectF &outlines, const QRectF &wanted);
    static QRectF outlineOf(const ItemList &items);
};
