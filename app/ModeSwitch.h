#pragma once

#include <QString>
#include <vector>

// One step of switching drawing mode, applied by the windows in the order given.
enum class ModeStep {
    CaptionOn, // "关闭写字 "
    CaptionOffFromTray, // "写字 "
    CaptionOffFromToolWindow, // "写字"
    FreezeScreen, // snapshot of the screen as the drawing surface's background
    ShowDrawingWindow,
    HideDrawingWindow,
    ShowToolWindow,
    HideToolWindow,
    ClearDrawing,
};

// The two switches of drawing mode. The tray toggle goes by whether the drawing window is
// visible and keeps the strokes; the tool-window switch goes by its button's caption and wipes
// them when it switches off.
class ModeSwitch
{
public:
    static const QString captionAtStart;
    static const QString captionOn;
    static const QString captionOffFromTray;
    static const QString captionOffFromToolWindow;

    static std::vector<ModeStep> trayToggle(bool drawingWindowVisible);
    static std::vector<ModeStep> switchOn();
    static std::vector<ModeStep> switchOff();
    static std::vector<ModeStep> toolWindowSwitch(const QString &caption);
    static QString captionFor(ModeStep step);
};
