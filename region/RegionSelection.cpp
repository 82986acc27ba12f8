// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegionSelection.h"

#include <QtGlobal>

// Keeps the selection as four edges that may be crossed and puts them in order only in rect().
// press() picks a grip and stores the edges in m_atPress, drag() works out each position anew from
// that copy, and release() writes the ordered, clipped edges back. Right and bottom are exclusive
// here but inclusive in QRect, hence the + 1 wherever QRect's right() or bottom() is used.
RegionSelection::RegionSelection(const QRect &bounds) : m_bounds(bounds) { }

QRect RegionSelection::rect() const
{
    // Pressing at (300, 200) and dragging to (100, 50) gives the edges 300, 200, 100, 50, and from
    // them the rectangle at (100, 50) sized 200 × 150; what lies outside the bounds is cut off.
    const int left = qMin(m_edges.left, m_edges.right), right = qMax(m_edges.left, m_edges.right);
    const int top = qMin(m_edges.top, m_edges.bottom), bottom = qMax(m_edges.top, m_edges.bottom);
    return QRect(left, top, right - left, bottom - top) & m_bounds;
}

RegionSelection::Grip RegionSelection::gripAt(const QPoint &at) const
{
    const QRect area = rect();
    if (area.isEmpty())
        return Grip::Outside;
    const auto near = [](int a, int b) { return qAbs(a - b) <= gripReach; };
    const bool withinX
        = at.x() >= area.left() - gripReach && at.x() <= area.right() + 1 + gripReach;
    const bool withinY
        = at.y() >= area.top() - gripReach && at.y() <= area.bottom() + 1 + gripReach;
    if (!withinX || !withinY)
        return Grip::Outside;
    const bool left = near(at.x(), area.left()), right = near(at.x(), area.right() + 1);
    const bool top = near(at.y(), area.top()), bottom = near(at.y(), area.bottom() + 1);
    // Corners come before sides, since a point near a corner is near two sides as well. In a very
    // small selection opposite sides can both be near; left and top then win.
    if (top && left)
        return Grip::TopLeft;
    if (top && right)
        return Grip::TopRight;
    if (bottom && left)
        return Grip::BottomLeft;
    if (bottom && right)
        return Grip::BottomRight;
    if (left)
        return Grip::Left;
    if (right)
        return Grip::Right;
    if (top)
        return Grip::Top;
    if (bottom)
        return Grip::Bottom;
    return area.contains(at) ? Grip::Inside : Grip::Outside;
}

void RegionSelection::press(const QPoint &at)
{
    m_grip = gripAt(at);
    m_pressed = true;
    m_pressAt = at;
    if (m_grip == Grip::Outside)
        m_edges = { at.x(), at.y(), at.x(), at.y() };
    else {
        const QRect area = rect();
        m_edges = { area.left(), area.top(), area.right() + 1, area.bottom() + 1 };
    }
    m_atPress = m_edges;
}

void RegionSelection::drag(const QPoint &to)
{
    if (!m_pressed)
        return;
    const QPoint offset = to - m_pressAt;
    // Starting from the edges at the press keeps the offsets from adding up over several move
    // events.
    m_edges = m_atPress;
    switch (m_grip) {
    case Grip::Outside:
        m_edges.right = to.x();
        m_edges.bottom = to.y();
        return;
    case Grip::Inside:
        moveBy(offset);
        return;
    default:
        break;
    }
    if (m_grip == Grip::Left || m_grip == Grip::TopLeft || m_grip == Grip::BottomLeft)
        m_edges.left += offset.x();
    if (m_grip == Grip::Right || m_grip == Grip::TopRight || m_grip == Grip::BottomRight)
        m_edges.right += offset.x();
    if (m_grip == Grip::Top || m_grip == Grip::TopLeft || m_grip == Grip::TopRight)
        m_edges.top += offset.y();
    if (m_grip == Grip::Bottom || m_grip == Grip::BottomLeft || m_grip == Grip::BottomRight)
        m_edges.bottom += offset.y();
}

void RegionSelection::release()
{
    // Edges dragged past each other trade places, so the next press finds them where they show.
    const QRect area = rect();
    m_edges = { area.left(), area.top(), area.left() + area.width(), area.top() + area.height() };
    m_pressed = false;
}

void RegionSelection::moveBy(const QPoint &offset)
{
    // A moved selection keeps its size and stays on the screen.
    const int width = m_atPress.right - m_atPress.left, height = m_atPress.bottom - m_atPress.top;
    // With bounds of 0 to 1919, a 200-wide selection at 100 moved by 1800 would start at 1900 and
    // is held at 1920 - 200 = 1720. press() took the edges from the clipped rect(), so the size
    // fits the bounds and qBound() gets a valid range.
    const int left
        = qBound(m_bounds.left(), m_atPress.left + offset.x(), m_bounds.right() + 1 - width);
    const int top
        = qBound(m_bounds.top(), m_atPress.top + offset.y(), m_bounds.bottom() + 1 - height);
    m_edges = { left, top, left + width, top + height };
}
