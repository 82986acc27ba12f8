// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointF>
#include <optional>

struct Segment
{
    QPointF from;
    QPointF to;
    bool operator==(const Segment &other) const { return from == other.from && to == other.to; }
};

// The free-hand pen's rules. From a press until the next release every pointer move adds a
// segment from the previous move's position; the first move after a press joins the press's
// position when it is known (a busy toolkit may merge every motion of a quick stroke into one,
// and the stroke still runs from where it was pressed), else its own.
// A stroke is drawn at the pen width in force at its press: a width chosen while it is drawn (a
// key, the wheel) is the next stroke's, and the width shown is always the next stroke's.
class StrokeState
{
public:
    void press(int currentPenWidth, std::optional<QPointF> at = std::nullopt);
    std::optional<Segment> move(const QPointF &at);
    // The width the ended stroke was drawn at, when the release ends a stroke.
    std::optional<int> release();

    bool drawing() const { return m_drawing; }
    // The width the stroke under way is drawn at.
    int strokeWidth() const { return m_strokeWidth; }

private:
    bool m_drawing = false;
    std::optional<QPointF> m_lastPoint;
    int m_strokeWidth = 0;
};
