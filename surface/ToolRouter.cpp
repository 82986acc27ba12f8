#include "ToolRouter.h"

#include "Canvas.h"
#include "PenMarker.h"
#include "PenTool.h"

ToolRouter::ToolRouter(Canvas &surface, QWidget &marker, QObject *parent)
    : QObject(parent), m_surface(surface), m_marker(marker),
      m_tool(std::make_unique<PenTool>(surface))
{
    connect(&surface, &Canvas::pressed, this, [this](const QPointF &at) { m_tool->press(at); });
    connect(&surface, &Canvas::moved, this, [this](const QPointF &at) {
        followPointer(at);
        m_tool->move(at);
    });
    connect(&surface, &Canvas::released, this, [this](const QPointF &at) { m_tool->release(at); });
}

ToolRouter::~ToolRouter() = default;

void ToolRouter::setTool(std::unique_ptr<Tool> tool)
{
    finish();
    m_tool = std::move(tool);
}

void ToolRouter::finish()
{
    m_tool->finish();
}

void ToolRouter::followPointer(const QPointF &at)
{
    // The marker lives on the surface, which covers the screen from its origin: the pointer's
    // position there is its screen position, known from the event without asking the server.
    m_marker.move(m_surface.zoom().toView(at).toPoint() + PenMarker::offsetFromPointer);
}
