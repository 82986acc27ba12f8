// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToggleClient.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Carries one request to the running program and reads its reply, all under a single deadline.
// send() connects, writes the line and collects bytes through waitForInput(), while the Descriptor
// closes the socket on whichever return is taken. The result separates "nobody listens", which a
// caller may try again, from "connected, but not acknowledged".
class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) { }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

bool waitForInput(int fd, Clock::time_point deadline)
{
    pollfd entry { fd, POLLIN, 0 };
    while (true) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // Worked out anew each round, so a signal that interrupts the wait does not lengthen it.
        // Past the deadline the time is 0 and poll only looks.
        const int result = ::poll(&entry, 1, int(std::max<long long>(0, left.count())));
        if (result > 0)
            return true;
        if (result == 0 || errno != EINTR)
            return false;
    }
}

// The array also holds the closing null, hence the one more.
static_assert(sizeof(sockaddr_un::sun_path) == ToggleClient::longestSocketPath + 1);

} // namespace

ToggleClient::Result ToggleClient::send(
    const std::string &socketPath, const std::string &request, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    sockaddr_un address {};
    // A path of 107 bytes leaves the zeroed array its closing null; 108 would fill it.
    if (socketPath.size() >= sizeof(address.sun_path))
        return Result::NoListener;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.data(), socketPath.size());
    const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.get() < 0
        || ::connect(socket.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address)
            != 0)
        return Result::NoListener;
    // With MSG_NOSIGNAL a peer that has gone gives an error here instead of a SIGPIPE that would
    // end the process.
    if (::send(socket.get(), request.data(), request.size(), MSG_NOSIGNAL)
        != ssize_t(request.size()))
        return Result::NoAnswer;
    std::string answer;
    char buffer[16];
    // Reads pieces of up to 16 bytes until a newline, the limit, the deadline or the peer's close,
    // so the answer stays below 64 + 16 bytes.
    while (answer.find('\n') == std::string::npos && answer.size() < size_t(lineLimit)
        && waitForInput(socket.get(), deadline)) {
        const ssize_t got = ::recv(socket.get(), buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        answer.append(buffer, size_t(got));
    }
    // A partial "ok" cut off by the deadline lacks the newline and counts as no answer.
    return answer.rfind(acknowledgement, 0) == 0 ? Result::Answered : Result::NoAnswer;
}
