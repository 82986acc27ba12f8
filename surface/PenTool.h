#pragma once

#include "StrokeState.h"
#include "Tool.h"

class Canvas;

// The free-hand pen: the stroke rules drawn on the surface's document as one stroke per press.
class PenTool : public Tool
{
public:
    explicit PenTool(Canvas &surface) : m_surface(surface) { }

    void press(const QPointF &at) override;
    void move(const QPointF &at) override;
    void release(const QPointF &at) override;
    void finish() override;

private:
    Canvas &m_surface;
    StrokeState m_state;
};
