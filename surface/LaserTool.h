// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Tool.h"

class LaserOverlay;
class ViewZoom;

// The laser pointer: a trail that shows while the button is held and fades after; it draws
// nothing into the drawing, so it is never an undo step and never in a save.
class LaserTool : public Tool
{
public:
    LaserTool(LaserOverlay &overlay, const ViewZoom &zoom) : m_overlay(overlay), m_zoom(zoom) { }

    void press(const PointerInput &input) override;
    void move(const PointerInput &input) override;
    void release(const PointerInput &input) override;
    void finish() override;

private:
    LaserOverlay &m_overlay;
    const ViewZoom &m_zoom;
    bool m_held = false;
};
