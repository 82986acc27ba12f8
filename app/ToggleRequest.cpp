#include "ToggleRequest.h"

#include <QDeadlineTimer>
#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class Descriptor
{
public:
    explicit Descriptor(int fd) : m_fd(fd) { }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

bool waitFor(int fd, short events, const QDeadlineTimer &deadline)
{
    pollfd entry { fd, events, 0 };
    while (true) {
        const int result = ::poll(&entry, 1, int(qMax<qint64>(0, deadline.remainingTime())));
        if (result > 0)
            return true;
        if (result == 0 || errno != EINTR)
            return false;
    }
}

} // namespace

ToggleRequest::Result ToggleRequest::send(const QString &socketPath, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address {};
    if (size_t(path.size()) >= sizeof(address.sun_path))
        return Result::NoListener;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.get() < 0
        || ::connect(socket.get(), reinterpret_cast<const sockaddr *>(&address), sizeof address)
            != 0)
        return Result::NoListener;
    if (::send(socket.get(), request.constData(), size_t(request.size()), MSG_NOSIGNAL)
        != ssize_t(request.size()))
        return Result::NoAnswer;
    QByteArray answer;
    char buffer[16];
    while (!answer.contains('\n') && waitFor(socket.get(), POLLIN, deadline)) {
        const ssize_t got = ::recv(socket.get(), buffer, sizeof buffer, 0);
        if (got <= 0)
            break;
        answer.append(buffer, int(got));
    }
    return answer.startsWith(acknowledgement) ? Result::Answered : Result::NoAnswer;
}

#else
#include <QLocalSocket>

ToggleRequest::Result ToggleRequest::send(const QString &socketPath, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return Result::NoListener;
    socket.write(request);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
        return Result::NoAnswer;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(int(deadline.remainingTime())))
            return Result::NoAnswer;
    }
    return socket.readLine() == acknowledgement ? Result::Answered : Result::NoAnswer;
}

#endif
