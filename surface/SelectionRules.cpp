// SPDX-License-Identifier: GPL-3.0-or-later
#include "SelectionRules.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

// Answers, from item lists and rectangles alone, what a click hits, what a band takes and what a
// corner drag does to a frame. Nothing is kept between calls, and the lists passed in are not
// altered. The resize functions build on each other: cornerAt names the corner held, resized makes
// the wanted frame of it and the pointer, and sizing turns that frame into a transform by way of
// mapping.
QRectF SelectionRules::frameOf(const ItemList &items)
{
    QRectF frame;
    for (const auto &item : items)
        frame |= item->bounds();
    return frame;
}

std::shared_ptr<const Item> SelectionRules::topmostAt(
    const ItemList &items, const QPointF &at, qreal reach)
{
    // Later items lie on top, so the search runs from the end. An item that cannot be selected is
    // passed over and does not shield those below it.
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        if ((*item)->selectable() && (*item)->touches(at, reach))
            return *item;
    }
    return nullptr;
}

ItemList SelectionRules::inside(const ItemList &items, const QRectF &band)
{
    const QRectF area = band.normalized();
    ItemList taken;
    for (const auto &item : items) {
        // The bounds include the room for the pen, so an item whose points are inside but whose
        // edge sticks out is not taken.
        if (item->selectable() && area.contains(item->bounds()))
            taken.push_back(item);
    }
    return taken;
}

bool SelectionRules::holds(const ItemList &items, const std::shared_ptr<const Item> &item)
{
    // Compares pointers, not contents: a changed copy of an item does not count as the item.
    return std::find(items.begin(), items.end(), item) != items.end();
}

ItemList SelectionRules::toggled(const ItemList &selection, const std::shared_ptr<const Item> &item)
{
    ItemList result = selection;
    const auto found = std::find(result.begin(), result.end(), item);
    // A null item, as topmostAt gives over empty ground, is not added, so the selection comes back
    // as it was.
    if (found != result.end())
        result.erase(found);
    else if (item)
        result.push_back(item);
    return result;
}

QPointF SelectionRules::pointOf(const QRectF &frame, Corner corner)
{
    switch (corner) {
    case Corner::TopLeft:
        return frame.topLeft();
    case Corner::TopRight:
        return frame.topRight();
    case Corner::BottomLeft:
        return frame.bottomLeft();
    case Corner::BottomRight:
    // None gets the bottom right point too, so callers rule it out beforehand.
    case Corner::None:
        break;
    }
    return frame.bottomRight();
}

SelectionRules::Corner SelectionRules::cornerAt(const QRectF &frame, const QPointF &at, qreal reach)
{
    if (frame.isEmpty())
        return Corner::None;
    Corner nearest = Corner::None;
    qreal best = reach;
    for (Corner corner :
        { Corner::TopLeft, Corner::TopRight, Corner::BottomLeft, Corner::BottomRight }) {
        const QPointF offset = at - pointOf(frame, corner);
        // The larger of the two offsets makes the catch area a square, like the handle: 3 across
        // and 4 down counts as 4, not 5.
        const qreal distance = std::max(std::abs(offset.x()), std::abs(offset.y()));
        // A point exactly at `reach` still counts, and between equally near corners the later in
        // the list wins.
        if (distance <= best) {
            best = distance;
            nearest = corner;
        }
    }
    return nearest;
}

namespace {

SelectionRules::Corner opposite(SelectionRules::Corner corner)
{
    using Corner = SelectionRules::Corner;
    switch (corner) {
    case Corner::TopLeft:
        return Corner::BottomRight;
    case Corner::TopRight:
        return Corner::BottomLeft;
    case Corner::BottomLeft:
        return Corner::TopRight;
    case Corner::BottomRight:
        return Corner::TopLeft;
    case Corner::None:
        break;
    }
    return Corner::None;
}

} // namespace

QRectF SelectionRules::resized(
    const QRectF &frame, Corner corner, const QPointF &to, bool keepAspect)
{
    if (corner == Corner::None || frame.isEmpty())
        return frame;
    const QPointF anchor = pointOf(frame, opposite(corner));
    // Which way from the anchor the dragged corner lies: it stays on that side.
    const qreal xSign = pointOf(frame, corner).x() > anchor.x() ? 1 : -1;
    const qreal ySign = pointOf(frame, corner).y() > anchor.y() ? 1 : -1;
    // The sign makes a pull away from the anchor positive on either side. With the anchor at x 100
    // and a left corner dragged to 130, the result is -30, raised to 4, so the frame never flips.
    qreal width = std::max(smallestSide, (to.x() - anchor.x()) * xSign);
    qreal height = std::max(smallestSide, (to.y() - anchor.y()) * ySign);
    if (keepAspect) {
        // The side pulled further decides: 100 by 50 dragged to 150 by 60 gives scales 1.5 and
        // 1.2, so the frame becomes 150 by 75.
        const qreal scale = std::max(width / frame.width(), height / frame.height());
        width = std::max(smallestSide, frame.width() * scale);
        height = std::max(smallestSide, frame.height() * scale);
    }
    return QRectF(anchor, anchor + QPointF(width * xSign, height * ySign)).normalized();
}

QTransform SelectionRules::mapping(const QRectF &from, const QRectF &to)
{
    const qreal sx = from.width() > 0 ? to.width() / from.width() : 1;
    const qreal sy = from.height() > 0 ? to.height() / from.height() : 1;
    // The offset is taken after scaling: from left 10, width 20 to left 50, width 40 the scale is
    // 2 and the offset 30, so 10 lands on 50 and 30 on 90.
    return QTransform(sx, 0, 0, sy, to.left() - from.left() * sx, to.top() - from.top() * sy);
}

QTransform SelectionRules::sizing(const QRectF &frame, const QRectF &outlines, const QRectF &wanted)
{
    // Each margin is carried over unscaled: outlines 5 to 95 in a frame 0 to 100, wanted 0 to 200,
    // are mapped to 5 to 195.
    QRectF target = wanted.adjusted(outlines.left() - frame.left(), outlines.top() - frame.top(),
        outlines.right() - frame.right(), outlines.bottom() - frame.bottom());
    // Sized down past its margins, the outline keeps a pixel.
    target.setWidth(std::max(target.width(), std::min(1.0, outlines.width())));
    // For a flat outline the least height is 0, not 1, and mapping then leaves the vertical scale
    // at 1.
    target.setHeight(std::max(target.height(), std::min(1.0, outlines.height())));
    return mapping(outlines, target);
}

QRectF SelectionRules::outlineOf(const ItemList &items)
{
    QRectF spanned;
    bool first = true;
    for (const auto &item : items) {
        // A line's outline has no height: united, it still counts.
        spanned = first ? item->outline() : spanned.united(item->outline());
        first = false;
    }
    return spanned;
}
