// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Stroke.h"
#include "StrokeState.h"
#include "Tool.h"

#include <memory>

class Document;
class PenSettings;

// The free-hand tools: pen, highlighter and eraser, one stroke per press, on the stroke rules. A
// tablet pen's pressure sets the width of pen and highlighter between a third of and the full
// width; the eraser always takes its full width.
class StrokeTool : public Tool
{
public:
    StrokeTool(Document &document, const PenSettings &pen, Stroke::Look look);

    void press(const PointerInput &input) override;
    void move(const PointerInput &input) override;
    void release(const PointerInput &input) override;
    void finish() override;

    // The full width of this tool's stroke for a pen width.
    static qreal widthFor(Stroke::Look look, int penWidth);
    // The colour of this tool's stroke for a pen colour.
    static QColor colourFor(Stroke::Look look, const QColor &penColour);

private:
    qreal widthAt(qreal pressure) const;
    void showPiece(int piece);

    Document &m_document;
    const PenSettings &m_pen;
    Stroke::Look m_look;
    StrokeState m_state;
    QColor m_colour; // the pen colour at the press
    std::shared_ptr<Stroke> m_stroke;
};
