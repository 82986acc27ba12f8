// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtScreenGrab.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

ScreenPicture QtScreenGrab::grab()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return ScreenPicture::none(QStringLiteral("there is no screen"));
    // Window 0 stands for the whole screen rather than one window.
    const QImage image = screen->grabWindow(0).toImage();
    if (image.isNull())
        return ScreenPicture::none(QStringLiteral("the screen could not be grabbed"));
    // Backends hand on 32-bit pixels without transparency, whatever format the grab came in.
    return ScreenPicture::fromImage(image.convertToFormat(QImage::Format_RGB32));
}
