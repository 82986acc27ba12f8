// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Shape.h"
#include "Tool.h"

#include <QColor>

#include <optional>

class Document;
class PenSettings;

// Line, arrow, rectangle and ellipse: press, drag and release span the figure, shown as it will
// be while the pointer moves. Shift keeps lines to multiples of 45 degrees and boxes square.
class ShapeTool : public Tool
{
public:
    ShapeTool(Document &document, const PenSettings &pen, Shape::Kind kind);

    void press(const PointerInput &input) override;
    void move(const PointerInput &input) override;
    void release(const PointerInput &input) override;
    void finish() override;

    // The figure for a drag, as the tool would draw it.
    static QLineF span(Shape::Kind kind, const QPointF &from, const QPointF &to, bool constrained);

private:
    void show(const PointerInput &input);

    Document &m_document;
    const PenSettings &m_pen;
    Shape::Kind m_kind;
    std::optional<QPointF> m_from;
    PointerInput m_last;
    // The pen as set at the press: a change while the figure is dragged is the next one's.
    QColor m_colour;
    int m_width = 0;
};
