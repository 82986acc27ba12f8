#include "StrokeState.h"

void StrokeState::press(int currentPenWidth)
{
    m_drawing = true;
    m_savedPenWidth = currentPenWidth;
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
    // A release whose press happened elsewhere must not undo the width the user has chosen since.
    const bool endsStroke = m_drawing;
    m_drawing = false;
    m_lastPoint.reset();
    if (!endsStroke)
        return std::nullopt;
    return m_savedPenWidth;
}
