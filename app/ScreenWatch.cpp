// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenWatch.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

ScreenWatch::ScreenWatch(QObject *parent) : QObject(parent)
{
    for (QScreen *screen : QGuiApplication::screens())
        watchScreen(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this](QScreen *screen) {
        watchScreen(screen);
        changeSoon();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, &ScreenWatch::changeSoon);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &ScreenWatch::changeSoon);
}

void ScreenWatch::watchScreen(QScreen *screen)
{
    connect(screen, &QScreen::geometryChanged, this, &ScreenWatch::changeSoon);
    connect(screen, &QScreen::virtualGeometryChanged, this, &ScreenWatch::changeSoon);
}

void ScreenWatch::changeSoon()
{
    // The toolkit reports a plug as several changes in a row: the desktop is looked at once they
    // are all in.
    if (std::exchange(m_pending, true))
        return;
    QTimer::singleShot(0, this, [this] {
        m_pending = false;
        emit changed();
    });
}
