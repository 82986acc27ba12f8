// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PointerInput.h"

// A drawing tool: what the primary button does on the drawing surface.
class Tool
{
public:
    virtual ~Tool() = default;
    virtual void press(const PointerInput &input) = 0;
    virtual void move(const PointerInput &input) = 0;
    virtual void release(const PointerInput &input) = 0;
    // Ends what is under way as a finished step: before an undo, a save, a tool change or a
    // switch-off.
    virtual void finish() = 0;
    // What Esc takes back before it switches drawing mode off (a selection); whether there was
    // anything.
    virtual bool cancel() { return false; }
    // Takes the selected items off the drawing, one step; whether there were any.
    virtual bool removeSelected() { return false; }
};
