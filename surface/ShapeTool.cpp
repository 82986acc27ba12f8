// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShapeTool.h"

#include "Document.h"
#include "PenSettings.h"
#include "ShapeGeometry.h"

// Draws one figure per drag as the document's live item. press only records the start point and
// the pen; each move builds the whole figure anew from that point, and release does so once more
// before ending the live item. m_from is set just while a drag runs, so a move or release without
// a press is ignored.
ShapeTool::ShapeTool(Document &document, const PenSettings &pen, Shape::Kind kind)
    : m_document(document), m_pen(pen), m_kind(kind)
{ }

QLineF ShapeTool::span(Shape::Kind kind, const QPointF &from, const QPointF &to, bool constrained)
{
    if (kind == Shape::Kind::Line || kind == Shape::Kind::Arrow)
        return ShapeGeometry::line(from, to, constrained);
    const QRectF box = ShapeGeometry::box(from, to, constrained);
    // The box is normalized, so this span runs from top left to bottom right whichever way the
    // drag went.
    return QLineF(box.topLeft(), box.bottomRight());
}

void ShapeTool::press(const PointerInput &input)
{
    // A drag still open is ended first, where the pointer was last seen; otherwise its start point
    // would be overwritten while its figure is live.
    finish();
    m_from = input.at;
    m_last = input;
    m_colour = m_pen.colour();
    m_width = m_pen.width();
}

void ShapeTool::move(const PointerInput &input)
{
    if (!m_from)
        return;
    m_last = input;
    show(input);
}

void ShapeTool::release(const PointerInput &input)
{
    if (!m_from)
        return;
    m_last = input;
    // Shown before the live item ends, so the figure takes the position and Shift state of the
    // release.
    show(input);
    m_document.endLive();
    m_from.reset();
}

void ShapeTool::finish()
{
    if (m_from)
        release(m_last);
}

void ShapeTool::show(const PointerInput &input)
{
    Document &document = m_document;
    const QLineF span
        = ShapeTool::span(m_kind, *m_from, input.at, input.modifiers.testFlag(Qt::ShiftModifier));
    if (span.p1() == span.p2()) {
        // Back at the press point: nothing to show, and nothing left if released here.
        document.dropLive();
        return;
    }
    auto shape = std::make_shared<Shape>(m_kind, span, document.ink(m_colour), m_width);
    if (document.liveInProgress())
        document.replaceLive(std::move(shape));
    else {
        // Passed without a move, as the next line still needs the shape.
        document.beginLive(shape);
        document.redrawLive(shape->bounds());
    }
}
