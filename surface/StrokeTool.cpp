// SPDX-License-Identifier: GPL-3.0-or-later
#include "StrokeTool.h"

#include "Document.h"
#include "PenSettings.h"

#include <QPainter>
#include <algorithm>

StrokeTool::StrokeTool(Document &document, const PenSettings &pen, Stroke::Look look)
    : m_document(document), m_pen(pen), m_look(look)
{ }

qreal StrokeTool::widthFor(Stroke::Look look, int penWidth)
{
    return Stroke::widthFor(look, penWidth);
}

QColor StrokeTool::colourFor(Stroke::Look look, const QColor &penColour)
{
    return Stroke::colourFor(look, penColour);
}

qreal StrokeTool::widthAt(qreal pressure) const
{
    const qreal full = widthFor(m_look, m_state.strokeWidth());
    if (m_look == Stroke::Look::Eraser)
        return full;
    return full * (1 + 2 * std::clamp<qreal>(pressure, 0, 1)) / 3;
}

void StrokeTool::press(const PointerInput &input)
{
    // Drawn as the pen is set at the press: a change while it is drawn is the next stroke's.
    m_state.press(m_pen.width(), input.at);
    m_colour = m_pen.colour();
}

void StrokeTool::move(const PointerInput &input)
{
    const auto segment = m_state.move(input.at);
    if (!segment)
        return;
    Document &document = m_document;
    // The stroke begins with its first segment: a click without movement leaves nothing.
    if (!m_stroke || !document.liveInProgress()) {
        m_stroke = std::make_shared<Stroke>(document.ink(colourFor(m_look, m_colour)),
            widthFor(m_look, m_state.strokeWidth()), m_look);
        document.beginLive(m_stroke);
        if (segment->from != segment->to)
            m_stroke->add(segment->from, widthAt(input.pressure));
    }
    showPiece(m_stroke->add(segment->to, widthAt(input.pressure)));
}

void StrokeTool::showPiece(int piece)
{
    Document &document = m_document;
    // A highlighter's piece may cross the stroke itself: its area is shown anew, stroke whole.
    if (m_look == Stroke::Look::Highlight)
        document.redrawLive(m_stroke->pieceBounds(piece));
    else
        document.growLive(*m_stroke, piece);
}

void StrokeTool::release(const PointerInput &)
{
    if (m_stroke) {
        if (const int piece = m_stroke->finish(); piece >= 0)
            showPiece(piece);
        m_document.endLive();
        m_stroke.reset();
    }
    m_state.release();
}

void StrokeTool::finish()
{
    if (m_state.drawing())
        release(PointerInput());
}
