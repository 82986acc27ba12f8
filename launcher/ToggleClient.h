// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// What a later start sends to the running Tavrin over its local socket (one request line, see
// CommandLine::line), and what it answers. A line longer than the limit is not a request: the
// connection is closed.
namespace ToggleClient {

inline constexpr char acknowledgement[] = "ok\n";
constexpr int lineLimit = 64;
// The longest path a local socket's address holds.
constexpr size_t longestSocketPath = 107;

inline bool fitsSocketAddress(const std::string &path)
{
    return path.size() <= longestSocketPath;
}

enum class Result {
    Answered,
    NoListener, // nobody listens on the socket (yet)
    NoAnswer, // connected, but no answer before the deadline
};

// Sends the request line and waits for the answer, with plain sockets: no toolkit is needed.
Result send(const std::string &socketPath, const std::string &request, int timeoutMs);

} // namespace ToggleClient
