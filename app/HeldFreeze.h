// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "capture/ScreenPicture.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

class FreezeTrace;
class QWidget;

// A switch-on whose picture the window system keeps: the drawing window shows it as its
// background the moment it is mapped, and paints nothing of its own meanwhile (it would paint a
// page without the picture). The pixels are read once the windows are on the screen (the tool
// windows painted and the drawing window exposed), or at once when
// anything needs them first: any input to the program, a change of drawing mode (complete()).
class HeldFreeze : public QObject
{
    Q_OBJECT
public:
    // `read` is given the picture read, or an empty one that says why none came.
    HeldFreeze(QWidget &drawing, const FreezeTrace &trace,
        std::function<void(const ScreenPicture &)> read, QObject *parent = nullptr);
    ~HeldFreeze() override;

    // Shows the held picture in the drawing window, to be mapped next; `paintedFirst` are the
    // windows whose first paints come before the pixels are read.
    void begin(const ScreenPicture &held, const QList<QWidget *> &paintedFirst);
    // Reads the pixels now, if a held picture waits, and lets the drawing window paint.
    void complete();
    bool waiting() const { return m_picture.isHeld(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stopWatching();

    QWidget &m_drawing;
    const FreezeTrace &m_trace;
    std::function<void(const ScreenPicture &)> m_read;
    ScreenPicture m_picture;
    QList<QPointer<QWidget>> m_unpainted;
    QTimer m_deadline;
    bool m_exposed = false;
    bool m_reading = false;
};
