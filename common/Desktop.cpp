// SPDX-License-Identifier: GPL-3.0-or-later
#include "Desktop.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

QRect desktopGeometry()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry() : QRect();
}

QRect primaryScreenGeometry()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

QRect monitorAt(const QPoint &point)
{
    const QScreen *screen = QGuiApplication::screenAt(point);
    return screen ? screen->geometry() : primaryScreenGeometry();
}

QRect desktopDeviceArea(const QSize &screenPicture)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect();
    return deviceAreaOf(screen->virtualGeometry(), screen->devicePixelRatio(), screenPicture);
}

QRect deviceAreaOf(const QRect &logical, qreal devicePixelRatio, const QSize &screenPicture)
{
    // A scale such as 1.5 leaves the logical size a fraction off the device size: rounded, the
    // area is the screen's own pixels, never one past them.
    const auto device
        = [devicePixelRatio](int value) { return int(std::lround(value * devicePixelRatio)); };
    const QRect area(device(logical.x()), device(logical.y()), device(logical.width()),
        device(logical.height()));
    return area.intersected(QRect(QPoint(0, 0), screenPicture));
}
