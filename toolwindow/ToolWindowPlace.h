// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

// Where the tool window opens: where the user last moved it in this run, while that place still
// lies on the desktop; else on the main monitor, in the corner farthest from the pointer, away
// from what the user is pointing at (a slide's title sits at the top, a tray at a bottom
// corner); in its top-left corner while the pointer is on another monitor. Frames and places are
// in logical desktop coordinates.
struct ToolWindowPlace
{
    static constexpr int margin = 10;

    // The frame's top-left corner.
    static QPoint choose(const QRect &mainMonitor, const QSize &frame, const QPoint &pointer,
        const std::optional<QPoint> &movedTo, const QRect &desktop);
};

// Where the strip goes beside the tool window's frame: just below it, or just above where
// there is no room below on the monitor; from the frame's left edge, or less far right where the
// strip, wider than the frame, would leave the monitor.
struct ToolStripPlace
{
    static constexpr int gap = 3;

    static QPoint choose(const QRect &toolFrame, const QSize &strip, const QRect &monitor);
};
