// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawingModeFixture.h"

#include <QTest>

// Runs one desktop session per test class and one program per test. initTestCase() makes the
// session and then the picture, which needs the screen's size; init() goes through startProgram(),
// which puts that picture back before the program starts.
DrawingModeFixture::DrawingModeFixture() : DrawingModeFixture(Setup { {}, true }) { }

DrawingModeFixture::DrawingModeFixture(Setup setup) : m_setup(std::move(setup)) { }

void DrawingModeFixture::init()
{
    QVERIFY(startProgram());
}

void DrawingModeFixture::initTestCase()
{
    session = std::make_unique<X11Session>(m_setup.desktopFromEnvironment
            ? X11Session::optionsFromEnvironment()
            : X11Session::Options {});
    QVERIFY2(session->isReady(), qPrintable(session->error()));
    desktop = m_setup.desktop ? m_setup.desktop(session->screenSize())
                              : desktopPattern(session->screenSize());
}

void DrawingModeFixture::cleanupTestCase()
{
    // The program goes first, since it runs on the session's desktop.
    tavrin.reset();
    session.reset();
}

bool DrawingModeFixture::startProgram()
{
    // A test may have changed the desktop's picture.
    session->setDesktop(desktop);
    tavrin = std::make_unique<TavrinProcess>(*session);
    // Without a tray icon there is nothing to click, so the start counts as failed.
    if (!tavrin->trayIcon().isValid())
        return false;
    if (!m_setup.switchedOn)
        return true;
    tavrin->clickTray(1);
    return tavrin->waitForDrawingMode(true);
}
