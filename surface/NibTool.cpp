// SPDX-License-Identifier: GPL-3.0-or-later
#include "NibTool.h"

#include "Document.h"
#include "PenSettings.h"

#include <QPainter>

// Draws one slanted-nib stroke per press and shows it as the document's live item. The press notes
// width and colour, and the stroke itself is made at the first segment that m_state yields, so a
// click without movement adds nothing. Later moves append to the same stroke, and the release ends
// the live item before the pointer is dropped.
void NibTool::press(const PointerInput &)
{
    m_state.press(m_pen.width());
    m_colour = m_pen.colour();
}

void NibTool::move(const PointerInput &input)
{
    const auto segment = m_state.move(input.at);
    if (!segment)
        return;
    Document &document = m_document;
    if (!m_stroke) {
        m_stroke = std::make_shared<NibStroke>(document.ink(m_colour), m_state.strokeWidth());
        document.beginLive(m_stroke);
    }
    // The index ties the bounds and the painting to the newest piece, so a long stroke is not
    // painted again from its start on each move.
    const int piece = m_stroke->add(segment->to);
    document.growLive(m_stroke->pieceBounds(piece),
        [&](QPainter &painter) { m_stroke->paintPiece(painter, piece); });
}

void NibTool::release(const PointerInput &)
{
    if (m_stroke) {
        m_document.endLive();
        m_stroke.reset();
    }
    m_state.release();
}

void NibTool::finish()
{
    if (m_state.drawing())
        release(PointerInput());
}
