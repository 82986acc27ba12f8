#pragma once

#include <QWidget>

class Canvas;
class PenMarker;

// The borderless window that covers the screen in drawing mode: the drawing surface with the
// frozen desktop and the strokes, the pen marker over it, and a hidden scratch surface.
class DrawingWindow : public QWidget
{
    Q_OBJECT
public:
    explicit DrawingWindow(QWidget *parent = nullptr);

    Canvas &drawingSurface() { return *m_drawingSurface; }
    Canvas &scratchSurface() { return *m_scratchSurface; }
    PenMarker &penMarker() { return *m_penMarker; }

    void coverScreen();

private:
    Canvas *m_drawingSurface;
    PenMarker *m_penMarker;
    Canvas *m_scratchSurface;
};
