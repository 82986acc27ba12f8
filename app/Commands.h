// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "DrawingModeWindows.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QString>
#include <functional>

class DrawingMode;
class PenSettings;
class PictureSaver;
class Platform;
class QWidget;
class RegionCapture;

// What drawing mode's commands do to the drawing, the pen and the pictures taken of it. Each
// runs after the gesture under way has ended (the owner's one hook that calls them): a stroke
// is a finished step, and a text being typed is on the picture.
class Commands : public QObject
{
    Q_OBJECT
public:
    Commands(const Platform &platform, DrawingMode &mode, DrawingModeWindows windows,
        PenSettings &pen, RegionCapture &region, PictureSaver &saver, QObject *parent = nullptr);

    void clear();
    void invert();
    // What the screen shows, rendered from the drawing itself: no tool window, marker or dialog
    // can get into it, whatever the desktop paints over the screen.
    void save();
    // The same picture a save writes, offered as PNG among the clipboard's formats.
    void copy();
    void undo();
    void redo();
    // A white or black page in place of the picture; the same page again: the picture.
    void togglePage(const QColor &page);
    void choosePenColour(int index);
    void changePenWidth(int step);
    // What the screen shows over the live desktop, for the blur; says over the drawing that the
    // blocks keep the desktop as it was.
    bool takeScreenForBlur(std::function<void(const QImage &)> then);
    // Takes what the select tool holds off the drawing.
    void removeSelected();
    void toggleMagnifier();
    void toggleSpotlight();
    // The selection dropped first, then the magnifier off, then the spotlight; else drawing mode
    // off as the tray's toggle does (the drawing stays for the next switch-on).
    void escape();
    void turnWheel(qreal steps, Qt::KeyboardModifiers modifiers, const QPointF &at);
    // The region screenshot, over the window given: in drawing mode, of the program's own
    // picture (exact whatever a compositor is still painting); else of the desktop.
    void captureRegionFor(QWidget &window);
    // A message that waits for its answer, above the frozen screen when it shows.
    void tellUser(const QString &message);

signals:
    // A region screenshot was saved (to `path`) or copied while no window of the program
    // shows: only the desktop can say so.
    void regionDoneWhileOff(const QString &path);

private:
    // Says over the drawing that a save (to `path`) or a copy (no path) worked.
    void tellDone(const QString &path);

    const Platform &m_platform;
    DrawingMode &m_mode;
    DrawingModeWindows m_windows;
    PenSettings &m_pen;
    RegionCapture &m_region;
    PictureSaver &m_saver;
};
