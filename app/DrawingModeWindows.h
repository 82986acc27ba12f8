// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class DrawingWindow;
class ToolRouter;
class ToolStrip;
class ToolWindow;
struct CommandActions;

// Drawing mode's windows and what acts on them, as the program's owner made them: handed to the
// parts that switch drawing mode and run its commands, which hold no windows of their own.
struct DrawingModeWindows
{
    DrawingWindow &drawing;
    ToolWindow &tool;
    ToolStrip &strip;
    CommandActions &actions;
    ToolRouter &router;
};
