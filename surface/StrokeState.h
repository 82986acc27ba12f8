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
// segment from the previous move's position; the first move after a press joins its own position.
// A pen width changed during a stroke lasts only until that stroke's release.
class StrokeState
{
public:
    void press(int currentPenWidth);
    std::optional<Segment> move(const QPointF &at);
    // The pen width to restore, when the release ends a stroke.
    std::optional<int> release();

    bool drawing() const { return m_drawing; }

private:
    bool m_drawing = false;
    std::optional<QPointF> m_lastPoint;
    int m_savedPenWidth = 0;
};
