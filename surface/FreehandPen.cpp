#include "FreehandPen.h"

#include "Canvas.h"
#include "PenMarker.h"

FreehandPen::FreehandPen(Canvas &surface, QWidget &marker, QObject *parent)
    : QObject(parent), m_surface(surface), m_marker(marker)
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
    followPointer(at);
    if (const auto segment = m_state.move(at))
        m_surface.drawLine(segment->from, segment->to);
}

void FreehandPen::release()
{
    if (const auto width = m_state.release())
        m_surface.setPenWidth(*width);
}

void FreehandPen::followPointer(const QPoint &at)
{
    // The marker lives on the surface, which covers the screen from its origin: the pointer's
    // position there is its screen position, known from the event without asking the server.
    m_marker.move(at + PenMarker::offsetFromPointer);
}
