// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QStringList>
#include <csignal>

// A program a test starts. However the test leaves it, it ends with the test: one still running
// is asked to stop, and how it ended fails the test unless the test looked at that itself. A
// crash at quit is a fault like any other.
class CheckedProcess
{
public:
    // With `ownGroup`, the program leads a process group of its own, so that whatever it starts
    // can be ended with it.
    CheckedProcess(
        const QStringList &command, const QProcessEnvironment &environment, bool ownGroup = false);
    ~CheckedProcess();
    CheckedProcess(const CheckedProcess &) = delete;
    CheckedProcess &operator=(const CheckedProcess &) = delete;

    bool isRunning() const { return m_process.state() == QProcess::Running; }
    qint64 pid() const { return m_process.processId(); }
    QString errorOutput();
    // Exit status once the program has ended by itself, or -1 when it did not end in time or
    // ended by a signal. Whoever asks has looked at how it ended.
    int waitForExit(int timeoutMs = 10000);
    // Asks the program to end, as the desktop does at log-out, and says how it ended.
    int stop(int signal = SIGTERM);
    void signal(int number);

private:
    QProcess m_process;
    QByteArray m_errorOutput;
    bool m_endLookedAt = false;
};
