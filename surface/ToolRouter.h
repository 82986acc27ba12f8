// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "PixelateTool.h"
#include "Tool.h"
#include "ToolKind.h"

#include <QObject>
#include <memory>

class Canvas;
class LaserOverlay;
class PenMarker;
class PenSettings;

// Hands the surface's pointer input to the tool the pen settings name, makes the tools (each with
// the surface's document and the pen settings; the laser with its overlay on the surface), and
// keeps the pen marker beside the pointer showing which tool that is.
class ToolRouter : public QObject
{
    Q_OBJECT
public:
    ToolRouter(Canvas &surface, PenSettings &pen, PenMarker &marker, QObject *parent = nullptr);
    ~ToolRouter() override;

    ToolKind tool() const;
    // Finishes what the tool in use has under way, then changes to the other.
    void setTool(ToolKind kind);
    // Ends the gesture under way, if any, as a finished step.
    void finish();
    // What the tool in use makes of Esc and Delete: whether it had anything to take back.
    bool cancel() { return m_tool->cancel(); }
    bool removeSelected() { return m_tool->removeSelected(); }
    LaserOverlay &laserOverlay() { return *m_laser; }
    // Where the blur takes what the screen shows over the live desktop.
    void setScreenPicture(PixelateTool::ScreenPicture screen) { m_screen = std::move(screen); }

private:
    std::unique_ptr<Tool> make(ToolKind kind);
    void change(ToolKind kind);
    void followPointer(const QPointF &at);

    Canvas &m_surface;
    PenSettings &m_pen;
    PenMarker &m_marker;
    LaserOverlay *m_laser; // a child of the surface
    PixelateTool::ScreenPicture m_screen;
    std::unique_ptr<Tool> m_tool;
};
