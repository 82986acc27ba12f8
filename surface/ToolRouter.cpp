#include "ToolRouter.h"

#include "Canvas.h"
#include "NibTool.h"
#include "PenMarker.h"
#include "ShapeTool.h"
#include "StrokeTool.h"
#include "TextTool.h"

ToolRouter::ToolRouter(Canvas &surface, PenMarker &marker, QObject *parent)
    : QObject(parent), m_surface(surface), m_marker(marker), m_tool(make(ToolKind::Pen))
{
    connect(&surface, &Canvas::pressed, this,
        [this](const PointerInput &input) { m_tool->press(input); });
    connect(&surface, &Canvas::moved, this, [this](const PointerInput &input) {
        followPointer(input.at);
        m_tool->move(input);
    });
    connect(&surface, &Canvas::released, this,
        [this](const PointerInput &input) { m_tool->release(input); });
}

ToolRouter::~ToolRouter() = default;

std::unique_ptr<Tool> ToolRouter::make(ToolKind kind)
{
    switch (kind) {
    case ToolKind::Pen:
        return std::make_unique<StrokeTool>(m_surface, Stroke::Look::Ink);
    case ToolKind::Line:
        return std::make_unique<ShapeTool>(m_surface, Shape::Kind::Line);
    case ToolKind::Arrow:
        return std::make_unique<ShapeTool>(m_surface, Shape::Kind::Arrow);
    case ToolKind::Rectangle:
        return std::make_unique<ShapeTool>(m_surface, Shape::Kind::Rectangle);
    case ToolKind::Ellipse:
        return std::make_unique<ShapeTool>(m_surface, Shape::Kind::Ellipse);
    case ToolKind::Text:
        return std::make_unique<TextTool>(m_surface);
    case ToolKind::Highlighter:
        return std::make_unique<StrokeTool>(m_surface, Stroke::Look::Highlight);
    case ToolKind::Eraser:
        return std::make_unique<StrokeTool>(m_surface, Stroke::Look::Eraser);
    case ToolKind::Nib:
        return std::make_unique<NibTool>(m_surface);
    }
    return std::make_unique<StrokeTool>(m_surface, Stroke::Look::Ink);
}

void ToolRouter::setTool(ToolKind kind)
{
    finish();
    if (kind != m_kind) {
        m_kind = kind;
        m_tool = make(kind);
        m_marker.showTool(kind);
    }
    emit toolChanged(kind);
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
