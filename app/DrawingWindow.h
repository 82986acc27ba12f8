#pragma once

#include <QWidget>

class Canvas;
class PenMarker;
class QLabel;

// The borderless window that covers the screen in drawing mode: the drawing surface with the
// frozen desktop and the strokes, the pen marker over it, a hidden scratch surface, and the
// notices that show over the drawing.
class DrawingWindow : public QWidget
{
    Q_OBJECT
public:
    explicit DrawingWindow(QWidget *parent = nullptr);

    Canvas &drawingSurface() { return *m_drawingSurface; }
    Canvas &scratchSurface() { return *m_scratchSurface; }
    PenMarker &penMarker() { return *m_penMarker; }
    // Beside the pointer at `global`, a screen point: the surface covers the desktop from its
    // origin wherever the window manager put the window.
    void showPenMarkerAt(const QPoint &global);

    // Covers the whole desktop as it is now (monitors come and go); what is drawn stays.
    void coverScreen();
    // The first switch-on tells where the menu of tools and keys is, until the user draws.
    void showFirstUseHint();
    // A capture that keeps the user waiting shows the white page with a word on it.
    void showWaitingNotice(bool shown);

protected:
    void showEvent(QShowEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeSurfaces();
    void placeHint();

    QRect m_desktop;
    Canvas *m_drawingSurface;
    PenMarker *m_penMarker;
    Canvas *m_scratchSurface;
    QLabel *m_hint = nullptr; // once shown
    QLabel *m_waitingNotice = nullptr; // once shown
};
