#pragma once

#include "Tool.h"

#include <QObject>
#include <memory>

class Canvas;
class QWidget;

// Hands the surface's pointer input to the tool in use and keeps the pen marker beside the
// pointer, whatever the tool.
class ToolRouter : public QObject
{
    Q_OBJECT
public:
    ToolRouter(Canvas &surface, QWidget &marker, QObject *parent = nullptr);
    ~ToolRouter() override;

    void setTool(std::unique_ptr<Tool> tool);
    // Ends the gesture under way, if any, as a finished step.
    void finish();

private:
    void followPointer(const QPointF &at);

    Canvas &m_surface;
    QWidget &m_marker;
    std::unique_ptr<Tool> m_tool;
};
