// SPDX-License-Identifier: GPL-3.0-or-later
#include "LaserTool.h"

#include "LaserOverlay.h"
#include "ViewZoom.h"

#include <utility>

void LaserTool::press(const PointerInput &input)
{
    m_held = true;
    // The overlay is not zoomed, so it takes view coordinates.
    m_overlay.press(m_zoom.toView(input.at));
}

void LaserTool::move(const PointerInput &input)
{
    if (m_held)
        m_overlay.move(m_zoom.toView(input.at));
}

void LaserTool::release(const PointerInput &)
{
    finish();
}

void LaserTool::finish()
{
    // Clearing the flag as it is read makes a second finish, such as a release after one, do
    // nothing.
    if (std::exchange(m_held, false))
        m_overlay.release();
}
