// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "surface/Canvas.h"
#include "surface/Document.h"
#include "surface/PenSettings.h"
#include "surface/StrokeTool.h"

#include <QColor>
#include <QPointF>
#include <vector>

// Draws a free-hand stroke through the pen tool, as a press, moves and a release would: the one
// way the program puts pen ink on a document.
inline void drawPenStroke(
    Document &document, const QColor &colour, int width, const std::vector<QPointF> &points)
{
    if (points.empty())
        return;
    PenSettings pen;
    pen.setColour(colour);
    pen.setWidth(width);
    StrokeTool tool(document, pen, Stroke::Look::Ink);
    tool.press(PointerInput(points.front()));
    for (size_t i = 1; i < points.size(); ++i)
        tool.move(PointerInput(points[i]));
    tool.release(PointerInput(points.back()));
}

// A straight stroke in the surface's pen colour and width.
inline void drawPenStroke(Canvas &canvas, const QPointF &from, const QPointF &to)
{
    drawPenStroke(canvas.document(), canvas.penColour(), canvas.penWidth(), { from, to });
}
