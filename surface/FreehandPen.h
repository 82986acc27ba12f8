#pragma once

#include "StrokeState.h"

#include <QObject>

class Canvas;
class QWidget;

// Binds the stroke rules to a drawing surface and keeps the pen marker beside the pointer.
class FreehandPen : public QObject
{
    Q_OBJECT
public:
    FreehandPen(Canvas &surface, QWidget &marker, QObject *parent = nullptr);

    const StrokeState &state() const { return m_state; }

private:
    void press();
    void move(const QPoint &at);
    void release();
    void followPointer(const QPoint &at);

    Canvas &m_surface;
    QWidget &m_marker;
    StrokeState m_state;
};
