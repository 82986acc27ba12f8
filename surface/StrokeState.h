#pragma once

#include <QPoint>
#include <optional>

struct Segment
{
    QPoint from;
    QPoint to;
    bool operator==(const Segment &other) const { return from == other.from && to == other.to; }
};

// The free-hand pen's rules. From a press until the next release every pointer move adds a
// segment from the previous move's position; the first move after a press joins its own position.
// A pen width changed during a stroke lasts only until that stroke's release.
class StrokeState
{
public:
    void press(int currentPenWidth);
    std::optional<Segment> move(const QPoint &at);
    // The pen width to restore, when the release ends a stroke.
    std::optional<int> release();

    bool drawing() const { return m_drawing; }
    std::optional<QPoint> lastPoint() const { return m_lastPoint; }
    int savedPenWidth() const { return m_savedPenWidth; }

private:
    bool m_drawing = false;
    std::optional<QPoint> m_lastPoint;
    int m_savedPenWidth = 0;
};
