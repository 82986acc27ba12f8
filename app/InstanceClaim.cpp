#include "InstanceClaim.h"

#include "RuntimeFolder.h"
#include "ToggleRequest.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLockFile>
#include <QThread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace {

const QString lockName = QStringLiteral("tavrin.lock");
const QString socketName = QStringLiteral("tavrin.socket");

} // namespace

InstanceClaim InstanceClaim::make(int answerTimeoutMs)
{
    InstanceClaim claim;
    const RuntimeFolder folder = RuntimeFolder::find();
    if (folder.path.isEmpty()) {
        claim.m_message = QStringLiteral("no private folder for the single-instance lock (%1); "
                                         "starting tavrin again will not switch drawing mode.")
                              .arg(folder.problem);
        return claim;
    }
    claim.m_folder = folder.path;
    const QDeadlineTimer deadline(answerTimeoutMs);
    while (true) {
        if (claim.tryLock()) {
            claim.m_outcome = Outcome::RunHere;
            return claim;
        }
        // The holder may still be starting up: keep asking until it listens, or until it is gone
        // and the lock is free for this start.
        const auto result = ToggleRequest::send(claim.socketPath(), int(deadline.remainingTime()));
        if (result == ToggleRequest::Result::Answered) {
            claim.m_outcome = Outcome::HandedOver;
            return claim;
        }
        if (result == ToggleRequest::Result::NoAnswer || deadline.hasExpired()) {
            claim.m_outcome = Outcome::NoAnswer;
            claim.m_message = QStringLiteral("the running Tavrin did not answer within %1 s.")
                                  .arg(answerTimeoutMs / 1000);
            return claim;
        }
        QThread::msleep(20);
    }
}

InstanceClaim::InstanceClaim(InstanceClaim &&other) noexcept
    : m_outcome(other.m_outcome), m_folder(std::move(other.m_folder)),
      m_message(std::move(other.m_message)), m_lockFd(other.m_lockFd),
      m_lockFile(std::move(other.m_lockFile))
{
    other.m_lockFd = -1;
}

InstanceClaim::~InstanceClaim()
{
#ifdef Q_OS_UNIX
    if (m_lockFd >= 0)
        ::close(m_lockFd);
#endif
}

QString InstanceClaim::socketPath() const
{
    return QDir(m_folder).filePath(socketName);
}

bool InstanceClaim::tryLock()
{
    const QString path = QDir(m_folder).filePath(lockName);
#ifdef Q_OS_UNIX
    if (m_lockFd < 0)
        m_lockFd = ::open(
            QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    return m_lockFd >= 0 && ::flock(m_lockFd, LOCK_EX | LOCK_NB) == 0;
#else
    if (!m_lockFile)
        m_lockFile = std::make_unique<QLockFile>(path);
    return m_lockFile->tryLock(0);
#endif
}
