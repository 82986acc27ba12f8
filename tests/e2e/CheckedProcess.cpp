// SPDX-License-Identifier: GPL-3.0-or-later
#include "CheckedProcess.h"

#include <QTest>
#include <unistd.h>

// Starts a program for a test and turns a bad end of it into a test failure. The constructor waits
// for the start; stop() sends a signal and then relies on waitForExit(), which notes that the end
// was looked at. The destructor reads that note and, without it, ends the program itself and
// reports any status but 0.
CheckedProcess::CheckedProcess(
    const QStringList &command, const QProcessEnvironment &environment, bool ownGroup)
{
    m_process.setProcessEnvironment(environment);
    if (ownGroup)
        m_process.setChildProcessModifier([] { ::setsid(); });
    m_process.start(command.first(), command.mid(1));
    m_process.waitForStarted();
}

CheckedProcess::~CheckedProcess()
{
    if (m_endLookedAt)
        return;
    // Read before stop(), after which the message could no longer tell the two cases apart.
    const bool running = m_process.state() != QProcess::NotRunning;
    const int status = running ? stop() : waitForExit(0);
    if (status == 0 || m_process.error() == QProcess::FailedToStart)
        return;
    const QString how = m_process.exitStatus() == QProcess::CrashExit
        ? QStringLiteral("was ended by a signal (a crash) or did not end in time")
        : QStringLiteral("ended with status %1").arg(m_process.exitCode());
    QTest::qFail(
        qPrintable(QStringLiteral("%1 %2 %3; its standard error: %4")
                       .arg(m_process.program(), how, running ? "when asked to end" : "by itself",
                           errorOutput().right(2000))),
        __FILE__, __LINE__);
}

QString CheckedProcess::errorOutput()
{
    // Reading empties the process's buffer, so the text is gathered here and each call returns it
    // from the beginning.
    m_errorOutput += m_process.readAllStandardError();
    return QString::fromUtf8(m_errorOutput);
}

int CheckedProcess::waitForExit(int timeoutMs)
{
    // A timeout leaves the end unmarked, so the destructor still checks it.
    if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(timeoutMs))
        return -1;
    m_endLookedAt = true;
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

int CheckedProcess::stop(int signalNumber)
{
    // After the end processId() is 0, and kill() with 0 would signal the test's own process group.
    if (m_process.state() != QProcess::NotRunning)
        signal(signalNumber);
    // Generous: a loaded machine or a sanitizer build ends slowly, and a hang must show too.
    const int status = waitForExit(20000);
    // The status is already taken, so a hang still gives -1 after the kill.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    return status;
}

void CheckedProcess::signal(int number)
{
    ::kill(pid_t(m_process.processId()), number);
}
