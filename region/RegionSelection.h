// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>

// The rectangle a user selects on a frozen screen with the primary button: a drag outside the
// selection draws a new one, a drag inside moves it, a drag on an edge or a corner resizes it.
class RegionSelection
{
public:
    enum class Grip {
        Outside,
        Inside,
        Left,
        Right,
        Top,
        Bottom,
        TopLeft,
        TopRight,
        BottomLeft,
        BottomRight
    };

    explicit RegionSelection(const QRect &bounds);

    void press(const QPoint &at);
    void drag(const QPoint &to);
    void release();

    QRect rect() const;
    bool isEmpty() const { return rect().isEmpty(); }
    Grip gripAt(const QPoint &at) const;
    static constexpr int gripReach = 6;

private:
    struct Edges
    {
        int left = 0, top = 0, right = 0, bottom = 0; // right and bottom are exclusive
    };
    void moveBy(const QPoint &offset);

    QRect m_bounds;
    Edges m_edges;
    Edges m_atPress;
    QPoint m_pressAt;
    Grip m_grip = Grip::Outside;
    bool m_pressed = false;
};
