// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "launcher/CommandLine.h"
#include "launcher/ToggleClient.h"

#include <QByteArray>
#include <QString>

// What a later start sends to the running Tavrin and what it answers. A line longer than the
// limit is not a request: the connection is closed.
namespace ToggleRequest {

// The launcher speaks the same words without the toolkit.
inline const QByteArray acknowledgement = ToggleClient::acknowledgement;
constexpr int lineLimit = ToggleClient::lineLimit;

enum class Result {
    Answered,
    NoListener, // nobody listens on the socket (yet)
    NoAnswer, // connected, but no answer before the deadline
};

// Sends the request and waits for the answer. On Unix this needs no toolkit set-up at all, so a
// hotkey bound to `tavrin` reaches the running program quickly.
Result send(const QString &socketPath, int timeoutMs,
    CommandLine::Request request = CommandLine::Request::Toggle);

} // namespace ToggleRequest
