// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QTest>

// A session bus of the test's own, run by `daemon`: its address, or empty when it did not start.
inline QString startPrivateBus(QProcess &daemon)
{
    daemon.start("dbus-daemon", { "--session", "--nofork", "--print-address=1" });
    if (!daemon.waitForStarted() || !QTest::qWaitFor([&] { return daemon.canReadLine(); }, 10000))
        return {};
    return QString::fromUtf8(daemon.readLine().trimmed());
}
