#pragma once

#include "Samples.h"

#include <QImage>
#include <QMap>
#include <QString>

struct OutsideResults
{
    QString error;
    Samples click, hotkey, coldClick, scrot; // ms from the request to the tool window seen
    QMap<QString, Samples> clickParts, hotkeyParts, coldParts; // ms from the request to a stage
    double memoryFresh = 0, memoryAfterUse = 0, memoryAfterOff = 0, memoryReleased = 0;
    double releaseSeconds = 0;
};

// Runs the real program on a desktop of this size with a window manager and a tray.
OutsideResults measureOutside(QSize size, const QImage &desktop);
