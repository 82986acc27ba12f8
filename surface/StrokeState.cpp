// SPDX-License-Identifier: GPL-3.0-or-later
#include "StrokeState.h"

// Joins pointer moves into segments, each starting where the last ended; release clears that
// point, so a following press without a position makes the first move start and end at its own
// point.
void StrokeState::press(int currentPenWidth, std::optional<QPointF> at)
{
    m_drawing = true;
    m_strokeWidth = currentPenWidth;
    if (at)
        m_lastPoint = at;
}

std::optional<Segment> StrokeState::move(const QPointF &at)
{
    if (!m_drawing)
        return std::nullopt;
    const Segment segment { m_lastPoint.value_or(at), at };
    m_lastPoint = at;
    return segment;
}

std::optional<int> StrokeState::release()
{
    const bool endsStroke = m_drawing;
    m_drawing = false;
    m_lastPoint.reset();
    if (!endsStroke)
        return std::nullopt;
    return m_strokeWidth;
}
