// SPDX-License-Identifier: GPL-3.0-or-later
#include "PenSettings.h"

#include <algorithm>

// Stores the pen's values and signals them, each value set before its signal so that a slot
// reading it back sees the new one. Setting the same width or tool again emits nothing.
void PenSettings::setColour(const QColor &colour)
{
    const bool changed = colour != m_colour;
    m_colour = colour;
    if (changed)
        emit colourChanged(colour);
    emit colourChosen(colour);
}

void PenSettings::setWidth(int width)
{
    if (width == m_width)
        return;
    m_width = width;
    emit widthChanged(width);
}

// From 30 a step up stays at 30 and emits nothing; from 40, which setWidth accepts, a step down
// gives 30.
void PenSettings::changeWidth(int step)
{
    setWidth(std::clamp(m_width + step, narrowest, widest));
}

void PenSettings::setTool(ToolKind tool)
{
    if (tool == m_tool)
        return;
    m_tool = tool;
    emit toolChanged(tool);
}
