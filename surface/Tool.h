#pragma once

#include <QPointF>

// A drawing tool: what the primary button does on the drawing surface. Positions are in the
// surface's logical coordinates.
class Tool
{
public:
    virtual ~Tool() = default;
    virtual void press(const QPointF &at) = 0;
    virtual void move(const QPointF &at) = 0;
    virtual void release(const QPointF &at) = 0;
    // Ends what is under way as a finished step: before an undo, a save or a switch-off.
    virtual void finish() = 0;
};
