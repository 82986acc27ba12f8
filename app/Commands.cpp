// SPDX-License-Identifier: GPL-3.0-or-later
#include "Commands.h"

#include "CommandActions.h"
#include "DrawingMode.h"
#include "DrawingWindow.h"
#include "ResultNotice.h"
#include "common/DialogLoop.h"
#include "platform/Platform.h"
#include "region/RegionCapture.h"
#include "saving/PictureSaver.h"
#include "surface/Canvas.h"
#include "surface/PenSettings.h"
#include "surface/PictureCommands.h"
#include "surface/Spotlight.h"
#include "surface/ToolRouter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <cmath>
#include <cstdio>

// Carries out the commands by passing them to the document, the pen, the tool router or the
// drawing mode, and keeps only references, which must outlive it. Save, copy, blur and the region
// screenshot ask the mode for a picture and go on in a callback. Their results end in tellDone()
// or, on failure, tellUser(), which look at the mode's state to choose where to speak. Each dialog
// is announced to the mode before it opens and taken back after it closes, and the two calls must
// stay paired. Escape and the wheel pick their target from what is switched on.
Commands::Commands(const Platform &platform, DrawingMode &mode, DrawingModeWindows windows,
    PenSettings &pen, RegionCapture &region, PictureSaver &saver, QObject *parent)
    : QObject(parent), m_platform(platform), m_mode(mode), m_windows(windows), m_pen(pen),
      m_region(region), m_saver(saver)
{ }

void Commands::clear()
{
    clearPicture(m_windows.drawing.drawingSurface());
}

void Commands::invert()
{
    invertPicture(m_windows.drawing.drawingSurface());
}

void Commands::save()
{
    // The dialog is owned by the drawing window: the tool window is hidden during a save.
    m_mode.openDialog(DrawingModeState::Dialog::Save);
    // The result says whether the request was accepted. If it was, the callback closes the dialog
    // state; if not, the end of this method does.
    const bool taken = m_mode.takeShownPicture([this](const QImage &picture) {
        QString savedTo;
        const auto failure = m_saver.save(picture, &m_windows.drawing, &savedTo);
        // Closed before any message, because tellUser() opens a dialog state of its own.
        m_mode.closeDialog(DrawingModeState::Dialog::Save);
        if (failure && !m_mode.state().isQuitting())
            tellUser(*failure);
        // The path stays empty when nothing was written, and then no success is claimed.
        if (!savedTo.isEmpty())
            tellDone(savedTo);
    });
    // Another picture is under way: this save waits for none.
    if (!taken)
        m_mode.closeDialog(DrawingModeState::Dialog::Save);
}

void Commands::copy()
{
    // The result is not looked at: a refused request leaves the clipboard as it was and shows no
    // notice.
    m_mode.takeShownPicture([this](const QImage &picture) {
        QGuiApplication::clipboard()->setImage(picture);
        // No path is the sign for a copy in tellDone().
        tellDone(QString());
    });
}

void Commands::undo()
{
    m_windows.drawing.drawingSurface().document().undo();
}

void Commands::redo()
{
    m_windows.drawing.drawingSurface().document().redo();
}

// An invalid colour stands for no page. White on white goes back to the picture, while black on
// white changes straight to black.
void Commands::togglePage(const QColor &page)
{
    Document &document = m_windows.drawing.drawingSurface().document();
    document.setPage(document.page() == page ? QColor() : page);
}

// The index counts from 0, so 2 is blue, the colour of key 3. Outside the list value() yields an
// invalid colour, so callers keep to 0 to 5.
void Commands::choosePenColour(int index)
{
    m_pen.setColour(CommandActions::penColours().value(index));
}

void Commands::changePenWidth(int step)
{
    // With the spotlight on, + and − size its circle instead.
    if (m_mode.state().isSpotlit())
        m_windows.drawing.spotlight().changeRadius(step);
    else
        m_pen.changeWidth(step);
}

void Commands::toggleSpotlight()
{
    m_mode.setSpotlit(!m_mode.state().isSpotlit());
}

void Commands::toggleMagnifier()
{
    m_mode.setMagnifying(!m_mode.state().isMagnifying());
}

// The callback is captured by value, so it lives on if the picture comes after this call has
// returned. The result passes on whether the mode accepted the request.
bool Commands::takeScreenForBlur(std::function<void(const QImage &)> then)
{
    return m_mode.takeShownPicture([this, then](const QImage &screen) {
        then(screen);
        // After the blocks: a new item hides the notice.
        if (m_mode.state().isOn())
            m_windows.drawing.resultNotice().showNote(
                tr("马赛克按此刻的桌面画面生成，之后不随桌面变化"));
    });
}

void Commands::removeSelected()
{
    m_windows.router.removeSelected();
}

// Each press undoes one layer. With a selection held and both magnifier and spotlight on, it takes
// four presses to leave drawing mode.
void Commands::escape()
{
    if (m_windows.router.cancel())
        return;
    if (m_mode.state().isMagnifying()) {
        m_mode.setMagnifying(false);
        return;
    }
    if (m_mode.state().isSpotlit()) {
        m_mode.setSpotlit(false);
        return;
    }
    // The toggle would switch an idle mode on, so it is called only when the mode is on or
    // switching.
    if (m_mode.state().isOnOrSwitching())
        m_mode.trayToggle();
}

void Commands::turnWheel(qreal steps, Qt::KeyboardModifiers modifiers, const QPointF &at)
{
    // The spotlight's circle follows the wheel as the pen width does with Ctrl.
    if ((modifiers & Qt::ControlModifier) || m_mode.state().isSpotlit()) {
        // Only the direction counts here: a turn of three steps in one event still changes the
        // width by one.
        changePenWidth(steps > 0 ? 1 : -1);
    } else if (m_mode.state().isMagnifying()) {
        Canvas &surface = m_windows.drawing.drawingSurface();
        // Starts from the zoom being headed for, not the one shown, so quick turns add up during
        // the animation. Two steps give 1.25 × 1.25 = 1.5625 times, and two back undo it.
        surface.zoomSmoothly(surface.zoomTarget() * std::pow(1.25, steps), at);
    }
}

void Commands::captureRegionFor(QWidget &window)
{
    // The handle is taken now and captured by value, so the callback does not need the widget
    // reference later.
    const WId handle = window.winId();
    const bool fullScreen = !m_platform.placesWindows();
    const auto choose = [this, handle, fullScreen](const ScreenPicture &screen) {
        m_mode.openDialog(DrawingModeState::Dialog::Other);
        const auto failure = m_region.captureRegion(handle, screen, fullScreen);
        m_mode.closeDialog(DrawingModeState::Dialog::Other);
        if (failure && !m_mode.state().isQuitting())
            tellUser(*failure);
        // Asked apart from the failure. A copy is meant to arrive here without a path, a saved
        // picture with one.
        if (m_region.lastDone() != BuiltInRegionCapture::Done::Nothing)
            tellDone(m_region.lastSaved());
    };
    if (!m_region.needsPicture())
        choose(ScreenPicture());
    else if (m_mode.state().isOn())
        m_mode.takeShownPicture(
            [choose](const QImage &shown) { choose(ScreenPicture::fromImage(shown)); });
    else
        // The picture waits, where it grabs the live desktop, until a menu just chosen from is
        // gone.
        m_mode.takeDesktop(choose);
}

// The notice lies on the drawing window, so with the mode off the result goes out as a signal
// instead. While quitting nothing is said.
void Commands::tellDone(const QString &path)
{
    if (m_mode.state().isQuitting())
        return;
    if (!m_mode.state().isOn()) {
        emit regionDoneWhileOff(path);
        return;
    }
    if (path.isEmpty())
        m_windows.drawing.resultNotice().showCopied();
    else
        m_windows.drawing.resultNotice().showSaved(path);
}

void Commands::tellUser(const QString &message)
{
    // Line breaks become spaces in a copy of the text, so the terminal gets one line per message
    // while the box keeps its paragraphs.
    std::fprintf(stderr, "Tavrin: %s\n", qPrintable(QString(message).replace('\n', ' ')));
    // Owned by a visible window so that it stays above the frozen screen.
    QWidget *owner = m_mode.state().drawingWindowShown() ? &m_windows.drawing : nullptr;
    QMessageBox box(
        QMessageBox::Warning, QStringLiteral("Tavrin"), message, QMessageBox::Ok, owner);
    m_mode.openDialog(DrawingModeState::Dialog::Other);
    // The box lives on the stack, so the wait has to be over before this method returns.
    waitForAnswer(box);
    m_mode.closeDialog(DrawingModeState::Dialog::Other);
}
