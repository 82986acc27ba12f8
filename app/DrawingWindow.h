// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "InkShape.h"
#include "platform/WindowShape.h"

#include <QTimer>
#include <QWidget>
#include <map>
#include <memory>

class Canvas;
class InputPane;
class PenMarker;
class QLabel;
class ResultNotice;
class Spotlight;

// The borderless window that covers the screen in drawing mode: the drawing surface with the
// frozen desktop and the strokes, the pen marker over it, and the notices that show over the
// drawing.
class DrawingWindow : public QWidget
{
    Q_OBJECT
public:
    explicit DrawingWindow(QWidget *parent = nullptr);
    ~DrawingWindow() override;

    Canvas &drawingSurface() { return *m_drawingSurface; }
    PenMarker &penMarker() { return *m_penMarker; }
    // Beside the pointer at `global`, a screen point: the surface covers the desktop from its
    // origin wherever the window manager put the window.
    void showPenMarkerAt(const QPoint &global);

    // Covers the whole desktop as it is now (monitors come and go); what is drawn stays.
    void coverScreen();
    // The first switch-on tells where the menu of tools and keys is, until the user draws; and
    // the key to the live desktop where the desktop offers it.
    void showFirstUseHint(bool liveOffered, bool toolWindowMovable);
    // A capture that keeps the user waiting shows the white page with a word on it.
    void showWaitingNotice(bool shown);
    // What says that a save or a copy worked, over the drawing wherever it shows.
    ResultNotice &resultNotice() { return *m_resultNotice; }
    // The spotlight around the pointer, over the drawing wherever it shows.
    void showSpotlight(bool shown);
    Spotlight &spotlight() { return *m_spotlight; }

    // Live: the desktop shows through where nothing is drawn. Shaped: no compositing manager
    // blends the window over the desktop, so the window's shape follows the ink instead, and
    // an input pane below it takes the pointer elsewhere.
    void showDesktopLive(bool live, bool shaped);
    // The window itself has an alpha channel and shows the desktop live through it (Wayland,
    // where no second window can be put just above this one). Asked before it is first shown.
    void blendItself();
    // Shown as a window of the screen's size that is not full-screen: a desktop that draws
    // nothing below a full-screen window keeps drawing what is below this one.
    void showAsCover();
    // Shown full-screen, as the desktop is asked for it; what showAsCover set is undone.
    void showAsFullScreen();
    // Keeps the back buffer, which the next switch-on paints, quick to reach (see touchPages).
    void keepWarm();
    // The back buffers of the hidden live windows go back to the system, or this window's own,
    // hidden; each is made again, at the window's size, when it next shows.
    void releaseLiveBuffers();
    void releaseOwnBuffer();
    // Out of sight while staying mapped (and keeping the keyboard): a picture of the desktop
    // under it can be taken.
    void setOutOfSight(bool out);
    // The pointer goes to the windows below while the ink stays on screen above them.
    void letInputThrough(bool through);
    // Something over the ink changed what it shows (the laser's trails): a shaped window
    // follows.
    void reshapeSoon();
    // The windows that hold the surface while the desktop shows live around the ink: blended
    // over it by a compositing manager, or shaped to the ink, or blended and letting input
    // through.
    QList<QWidget *> liveWindows() const
    {
        return { m_blendedWindow, m_shapedWindow, m_throughWindow };
    }
    // The window that shows the ink now.
    QWidget &inkWindow() const { return surfaceWindow(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeSurfaces();
    void placeSurfacesAfterShowing();
    void placeHint();
    void placeResultNotice();
    QWidget *createOverWindow(bool translucent);
    QWidget *createThroughWindow();
    WindowShape &shapeOf(QWidget &window);
    QWidget &surfaceWindow() const;
    void moveSurfaceTo(QWidget &window);
    void coverWithInputPane();
    void applyInput();
    void inkChanged(const QRectF &area);
    void applyShape();
    QRegion shownOver(const QWidget &window) const;

    QRect m_desktop;
    Canvas *m_drawingSurface;
    PenMarker *m_penMarker;
    QLabel *m_hint = nullptr; // once shown
    QLabel *m_waitingNotice = nullptr; // once shown
    ResultNotice *m_resultNotice;
    Spotlight *m_spotlight;
    bool m_shaped = false;
    bool m_blendsItself = false;
    bool m_outOfSight = false;
    bool m_inputThrough = false;
    QWidget *m_inputThroughWindow = nullptr; // the window letting the pointer through
    InkShape m_inkShape;
    static constexpr int shapeEveryMs = 8;
    QTimer m_shapeSoon;
    WindowShape m_shape;
    std::unique_ptr<InputPane> m_inputPane;
    QWidget *m_blendedWindow = nullptr;
    QWidget *m_shapedWindow = nullptr;
    QWidget *m_throughWindow = nullptr;
    std::map<QWidget *, std::unique_ptr<WindowShape>> m_overShapes;
};
