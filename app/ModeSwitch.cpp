/*
 * Turns a request to switch drawing mode into an ordered list of steps, without touching any
 * window itself. The tool window's button caption doubles as its state, so the strings here are
 * compared as well as shown.
 */
#include "ModeSwitch.h"

const QString ModeSwitch::captionAtStart = QStringLiteral("关闭写字");
const QString ModeSwitch::captionOn = QStringLiteral("关闭写字 ");
const QString ModeSwitch::captionOffFromTray = QStringLiteral("写字 ");
const QString ModeSwitch::captionOffFromToolWindow = QStringLiteral("写字");

std::vector<ModeStep> ModeSwitch::trayToggle(bool drawingWindowVisible)
{
    return drawingWindowVisible ? switchOff() : switchOn();
}

std::vector<ModeStep> ModeSwitch::switchOn()
{
    // The screen is frozen before the windows show, so that they are not in the picture.
    return { ModeStep::CaptionOn, ModeStep::FreezeScreen, ModeStep::ShowDrawingWindow,
        ModeStep::ShowToolWindow };
}

std::vector<ModeStep> ModeSwitch::switchOff()
{
    return { ModeStep::HideDrawingWindow, ModeStep::HideToolWindow, ModeStep::CaptionOffFromTray };
}

std::vector<ModeStep> ModeSwitch::toolWindowSwitch(const QString &caption)
{
    // Only the exact caption counts: "写字 " with its trailing space switches off.
    if (caption == captionOffFromToolWindow)
        return { ModeStep::ShowDrawingWindow, ModeStep::CaptionOn };
    // Reached by the caption at start too, "关闭写字", and by any text other than "写字".
    return { ModeStep::HideDrawingWindow, ModeStep::HideToolWindow,
        ModeStep::CaptionOffFromToolWindow, ModeStep::ClearDrawing };
}

QString ModeSwitch::captionFor(ModeStep step)
{
    switch (step) {
    case ModeStep::CaptionOn:
        return captionOn;
    case ModeStep::CaptionOffFromTray:
        return captionOffFromTray;
    case ModeStep::CaptionOffFromToolWindow:
        return captionOffFromToolWindow;
    default:
        return {};
    }
}
