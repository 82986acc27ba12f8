#pragma once

#include "Tool.h"
#include "ToolKind.h"

#include <QObject>
#include <memory>

class Canvas;
class PenMarker;

// Hands the surface's pointer input to the tool in use, makes the tools, and keeps the pen
// marker beside the pointer showing which tool that is.
class ToolRouter : public QObject
{
    Q_OBJECT
public:
    ToolRouter(Canvas &surface, PenMarker &marker, QObject *parent = nullptr);
    ~ToolRouter() override;

    ToolKind tool() const { return m_kind; }
    // Finishes what the tool in use has under way, then changes to the other.
    void setTool(ToolKind kind);
    // Ends the gesture under way, if any, as a finished step.
    void finish();

signals:
    void toolChanged(ToolKind kind);

private:
    std::unique_ptr<Tool> make(ToolKind kind);
    void followPointer(const QPointF &at);

    Canvas &m_surface;
    PenMarker &m_marker;
    ToolKind m_kind = ToolKind::Pen;
    std::unique_ptr<Tool> m_tool;
};
