#pragma once

#include "NibStroke.h"
#include "StrokeState.h"
#include "Tool.h"

#include <memory>

class Canvas;

// The slanted nib: one calligraphic stroke per press, its slant the pen width setting.
class NibTool : public Tool
{
public:
    explicit NibTool(Canvas &surface) : m_surface(surface) { }

    void press(const PointerInput &input) override;
    void move(const PointerInput &input) override;
    void release(const PointerInput &input) override;
    void finish() override;

private:
    Canvas &m_surface;
    StrokeState m_state;
    std::shared_ptr<NibStroke> m_stroke;
};
