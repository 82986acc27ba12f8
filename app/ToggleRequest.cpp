// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToggleRequest.h"

#include <QDeadlineTimer>
#include <QFile>

#ifdef Q_OS_UNIX
#include "launcher/ToggleClient.h"

ToggleRequest::Result ToggleRequest::send(
    const QString &socketPath, int timeoutMs, CommandLine::Request request)
{
    switch (ToggleClient::send(
        QFile::encodeName(socketPath).toStdString(), CommandLine::line(request), timeoutMs)) {
    case ToggleClient::Result::Answered:
        return Result::Answered;
    case ToggleClient::Result::NoListener:
        return Result::NoListener;
    case ToggleClient::Result::NoAnswer:
        // Leaves the switch for the shared return below, so the function also returns a value
        // after the switch.
        break;
    }
    return Result::NoAnswer;
}

#else
#include <QLocalSocket>

ToggleRequest::Result ToggleRequest::send(
    const QString &socketPath, int timeoutMs, CommandLine::Request request)
{
    // One deadline covers connecting, writing and reading. With a timeout of 30000 ms and 10000 ms
    // spent connecting, the write and the answer share the remaining 20000 ms.
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return Result::NoListener;
    socket.write(CommandLine::line(request));
    // A write the pipe took at once leaves nothing to wait for, and the wait says false then.
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return Result::NoAnswer;
    }
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            return Result::NoAnswer;
    }
    // readLine() keeps the line's newline, so the acknowledgement has to carry it too for the two
    // to be equal. Another line, even a complete one, counts as no answer.
    return socket.readLine() == acknowledgement ? Result::Answered : Result::NoAnswer;
}

#endif
