// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ToolKind.h"

#include <QColor>
#include <QIcon>

class QPainter;

// The tools' pictures, drawn rather than loaded: the same glyph in the menu, on the tool strip
// and in the pen marker.
namespace ToolIcons {

// The colour of the glyphs' lines on the badge beside the pointer, which has its own light
// background.
inline const QColor badgeLines(25, 25, 25);

// Draws the tool's glyph in lines of this colour over fills of its own, inside a box of 16 by 16
// units. On a window, the lines take the colour of the theme's text, so that a dark theme shows
// them as well as a light one.
void paintGlyph(QPainter &painter, ToolKind kind, const QColor &lines = badgeLines);
QIcon icon(ToolKind kind, const QColor &lines);
// The switch between the live desktop and the frozen picture, and letting clicks through.
QIcon liveIcon(const QColor &lines);
QIcon clickThroughIcon(const QColor &lines);
QIcon spotlightIcon(const QColor &lines);
QIcon fadingIcon(const QColor &lines);

} // namespace ToolIcons
