// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolRouter.h"

#include "BadgeTool.h"
#include "Canvas.h"
#include "LaserOverlay.h"
#include "LaserTool.h"
#include "NibTool.h"
#include "PenMarker.h"
#include "PenSettings.h"
#include "PixelateTool.h"
#include "SelectTool.h"
#include "ShapeTool.h"
#include "StrokeTool.h"
#include "TextTool.h"

// Passes the surface's pointer signals to the one tool in use, and replaces that tool when the pen
// settings report another kind. The choice itself is kept in the pen settings: setTool hands it to
// them, and their toolChanged signal leads to change, which builds the tool and updates the
// marker. m_laser is declared before m_tool and so is ready when make first runs.
ToolRouter::ToolRouter(Canvas &surface, PenSettings &pen, PenMarker &marker, QObject *parent)
    : QObject(parent), m_surface(surface), m_pen(pen), m_marker(marker),
      m_laser(new LaserOverlay(pen, &surface)), m_tool(make(pen.tool()))
{
    // The first tool comes from no toolChanged signal, so the marker is told of it here.
    m_marker.showTool(pen.tool());
    connect(&pen, &PenSettings::toolChanged, this, &ToolRouter::change);
    connect(&surface, &Canvas::pressed, this, [this](const PointerInput &input) {
        // A hidden surface is told of no resize: its document takes its size before a tool
        // draws on it.
        m_surface.document();
        m_tool->press(input);
        // Above a laser trail that came over it.
        m_marker.raise();
    });
    connect(&surface, &Canvas::moved, this, [this](const PointerInput &input) {
        followPointer(input.at);
        m_tool->move(input);
    });
    connect(&surface, &Canvas::released, this,
        [this](const PointerInput &input) { m_tool->release(input); });
}

// Destroys the tool in use, but not the laser overlay, which belongs to the surface as its parent.
ToolRouter::~ToolRouter() = default;

std::unique_ptr<Tool> ToolRouter::make(ToolKind kind)
{
    Document &document = m_surface.document();
    switch (kind) {
    case ToolKind::Pen:
        return std::make_unique<StrokeTool>(document, m_pen, Stroke::Look::Ink);
    case ToolKind::Line:
        return std::make_unique<ShapeTool>(document, m_pen, Shape::Kind::Line);
    case ToolKind::Arrow:
        return std::make_unique<ShapeTool>(document, m_pen, Shape::Kind::Arrow);
    case ToolKind::Rectangle:
        return std::make_unique<ShapeTool>(document, m_pen, Shape::Kind::Rectangle);
    case ToolKind::Ellipse:
        return std::make_unique<ShapeTool>(document, m_pen, Shape::Kind::Ellipse);
    case ToolKind::Text:
        return std::make_unique<TextTool>(document, m_pen, m_surface, m_surface.zoom());
    case ToolKind::Highlighter:
        return std::make_unique<StrokeTool>(document, m_pen, Stroke::Look::Highlight);
    case ToolKind::Eraser:
        return std::make_unique<StrokeTool>(document, m_pen, Stroke::Look::Eraser);
    case ToolKind::Nib:
        return std::make_unique<NibTool>(document, m_pen);
    case ToolKind::Laser:
        return std::make_unique<LaserTool>(*m_laser, m_surface.zoom());
    case ToolKind::Badge:
        return std::make_unique<BadgeTool>(document, m_pen);
    case ToolKind::Pixelate:
        return std::make_unique<PixelateTool>(document, m_screen);
    case ToolKind::Select:
        return std::make_unique<SelectTool>(document, m_pen, m_surface, m_surface.zoom());
    }
    // Reached only by a value that is no enumerator, such as a number cast to ToolKind: it draws
    // as the pen.
    return std::make_unique<StrokeTool>(document, m_pen, Stroke::Look::Ink);
}

ToolKind ToolRouter::tool() const
{
    return m_pen.tool();
}

void ToolRouter::setTool(ToolKind kind)
{
    // Ends the gesture while the pen settings still name the tool that began it.
    finish();
    m_pen.setTool(kind);
}

void ToolRouter::change(ToolKind kind)
{
    // The assignment below destroys the old tool, so its work is finished first. This also covers
    // a tool changed in the pen settings without setTool.
    m_tool->finish();
    m_tool = make(kind);
    m_marker.showTool(kind);
}

void ToolRouter::finish()
{
    m_tool->finish();
}

// Takes a document point. With zoom 2 and origin (100, 50), the point (150, 80) is at (100, 60) in
// the view, and the marker's offset is added to that.
void ToolRouter::followPointer(const QPointF &at)
{
    // The marker lives on the surface, which covers the screen from its origin: the pointer's
    // position there is its screen position, known from the event without asking the server.
    m_marker.move(m_surface.zoom().toView(at).toPoint() + PenMarker::offsetFromPointer);
}
