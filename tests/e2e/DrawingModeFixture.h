// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TavrinProcess.h"
#include "X11Session.h"

#include <QObject>
#include <functional>
#include <memory>

// What most end-to-end test classes share: one private desktop for the class, with a desktop
// picture, and for each test the real program started on it and, unless the class says
// otherwise, switched on by a click on its tray icon. The program ends after each test, and how
// it ended is checked. A class with more to set up per test has its own init() and calls
// startProgram() first.
class DrawingModeFixture : public QObject
{
    Q_OBJECT
public:
    struct Setup
    {
        // The desktop picture for a screen of this size; desktopPattern() when empty.
        std::function<QImage(QSize)> desktop;
        bool switchedOn = true;
        // The desktop TAVRIN_E2E_DESKTOP names (a test registered once per desktop); openbox
        // otherwise.
        bool desktopFromEnvironment = false;
    };

protected:
    DrawingModeFixture();
    explicit DrawingModeFixture(Setup setup);

    // The program started on the desktop (put back to its picture), and switched on.
    bool startProgram();

    std::unique_ptr<X11Session> session;
    std::unique_ptr<TavrinProcess> tavrin;
    QImage desktop; // what the desktop shows at the start of each test

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup() { tavrin.reset(); }

private:
    Setup m_setup;
};
