// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ToolKind.h"

#include <QIcon>

class QPainter;

// The tools' pictures, drawn rather than loaded: the same glyph in the menu, on the tool strip
// and in the pen marker.
namespace ToolIcons {

// Draws the tool's glyph in dark lines over light fills inside a box of 16 by 16 units.
void paintGlyph(QPainter &painter, ToolKind kind);
QIcon icon(ToolKind kind);
// The switch between the live desktop and the frozen picture, and letting clicks through.
QIcon liveIcon();
QIcon clickThroughIcon();

} // namespace ToolIcons
