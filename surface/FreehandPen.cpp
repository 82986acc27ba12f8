#include "FreehandPen.h"

#include "Canvas.h"
#include "PenMarker.h"

#include <QCursor>

FreehandPen::FreehandPen(Canvas &surface, QWidget &marker, QObject *parent)
    : QObject(parent)
    , m_surface(surface)
    , m_marker(marker)
{
    connect(&surface, &Canvas::pressed, this, &FreehandPen::press);
    connect(&surface, &Canvas::moved, this, &FreehandPen::move);
    connect(&surface, &Canvas::released, this, &FreehandPen::release);
}

void FreehandPen::press()
{
    m_state.press(m_surface.penWidth());
}

void FreehandPen::move(const QPoint &at)
{
    followPointer();
    if (const auto segment = m_state.move(at))
        m_surface.drawLine(segment->from, segment->to);
}

void FreehandPen::release()
{
    if (const auto width = m_state.release())
        m_surface.setPenWidth(*width);
}

void FreehandPen::followPointer()
{
    // The marker follows the pointer's screen position, not the event's.
    const QPoint tip = m_marker.parentWidget()->mapFromGlobal(QCursor::pos());
    m_marker.move(tip + PenMarker::offsetFromPointer);
}
