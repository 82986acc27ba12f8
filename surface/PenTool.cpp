/*
 * Turns a press, its moves and the release into one document stroke. The stroke state decides
 * which moves yield a segment, and each segment's end extends the stroke. If the state returns a
 * width at the release, it becomes the surface's pen width.
 */
#include "PenTool.h"

#include "Canvas.h"

void PenTool::press(const QPointF &)
{
    m_state.press(m_surface.penWidth());
}

void PenTool::move(const QPointF &at)
{
    const auto segment = m_state.move(at);
    if (!segment)
        return;
    Document &document = m_surface.document();
    // The stroke begins with its first segment: a click without movement leaves nothing.
    if (!document.strokeInProgress())
        document.beginStroke(m_surface.penColour(), m_surface.penWidth());
    document.extendStroke(segment->to);
}

void PenTool::release(const QPointF &)
{
    m_surface.document().endStroke();
    if (const auto width = m_state.release())
        m_surface.setPenWidth(*width);
}

// Ends a stroke as a release would, and does nothing when none is being drawn.
void PenTool::finish()
{
    if (m_state.drawing())
        release(QPointF());
}
