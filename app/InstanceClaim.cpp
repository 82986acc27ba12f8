// SPDX-License-Identifier: GPL-3.0-or-later
#include "InstanceClaim.h"

#include "RuntimeFolder.h"
#include "ToggleRequest.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLockFile>
#include <QThread>

#ifdef Q_OS_UNIX
#include "launcher/Claim.h"

#include <unistd.h>
#endif

namespace {

// Decides whether this start runs the program or hands its request to the one already running. On
// Unix the launcher's claim has done the work and is only translated here. Elsewhere make()
// alternates between trying the lock file and asking its holder, until one succeeds or the time is
// up. The resulting object carries the lock, so it must live as long as the instance.
const QString lockName = QStringLiteral("tavrin.lock");
const QString socketName = QStringLiteral("tavrin.socket");

} // namespace

#ifdef Q_OS_UNIX
InstanceClaim InstanceClaim::make(int answerTimeoutMs, CommandLine::Request request)
{
    // The launcher's claim, which needs no toolkit.
    Claim found = Claim::make(answerTimeoutMs, CommandLine::line(request));
    InstanceClaim claim;
    switch (found.outcome) {
    case Claim::Outcome::RunHere:
        claim.m_outcome = Outcome::RunHere;
        break;
    case Claim::Outcome::HandedOver:
        claim.m_outcome = Outcome::HandedOver;
        break;
    case Claim::Outcome::NoAnswer:
        claim.m_outcome = Outcome::NoAnswer;
        break;
    case Claim::Outcome::RunUnguarded:
        claim.m_outcome = Outcome::RunUnguarded;
        break;
    }
    claim.m_folder = QFile::decodeName(found.folder.c_str());
    claim.m_message = QString::fromStdString(found.message);
    // From here the descriptor belongs to the returned object, whose destructor closes it.
    claim.m_lockFd = found.lockFd;
    return claim;
}
#else
InstanceClaim InstanceClaim::make(int answerTimeoutMs, CommandLine::Request request)
{
    InstanceClaim claim;
    const RuntimeFolder folder = RuntimeFolder::find();
    // The outcome stays at its initial RunUnguarded, with the message telling why.
    if (folder.path.isEmpty()) {
        claim.m_message = QStringLiteral("no private folder for the single-instance lock (%1); "
                                         "starting tavrin again will not switch drawing mode.")
                              .arg(folder.problem);
        return claim;
    }
    claim.m_folder = folder.path;
    const QDeadlineTimer deadline(answerTimeoutMs);
    while (true) {
        // Tried before each request, so a lock freed by a holder that ended is picked up in the
        // next round, and even a timeout of 0 gets one try.
        if (claim.tryLock()) {
            claim.m_outcome = Outcome::RunHere;
            return claim;
        }
        // The holder may still be starting up: keep asking until it listens, or until it is gone
        // and the lock is free for this start.
        const auto result
            = ToggleRequest::send(claim.socketPath(), int(deadline.remainingTime()), request);
        if (result == ToggleRequest::Result::Answered) {
            claim.m_outcome = Outcome::HandedOver;
            return claim;
        }
        // Any other result, such as a holder not yet listening, is tried again until the deadline.
        if (result == ToggleRequest::Result::NoAnswer || deadline.hasExpired()) {
            claim.m_outcome = Outcome::NoAnswer;
            claim.m_message = QStringLiteral("the running Tavrin did not answer within %1 s.")
                                  .arg(answerTimeoutMs / 1000);
            return claim;
        }
        QThread::msleep(20);
    }
}

#endif

// The descriptor is a plain number that moving merely copies: without the reset to -1 both
// destructors would close it, the second perhaps hitting a file opened since.
InstanceClaim::InstanceClaim(InstanceClaim &&other) noexcept
    : m_outcome(other.m_outcome), m_folder(std::move(other.m_folder)),
      m_message(std::move(other.m_message)), m_lockFd(other.m_lockFd),
      m_lockFile(std::move(other.m_lockFile))
{
    other.m_lockFd = -1;
}

// Defined here, where QLockFile is a complete type, as the unique_ptr needs. Destroying a held
// QLockFile unlocks it.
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

#ifndef Q_OS_UNIX
bool InstanceClaim::tryLock()
{
    // One lock object serves all rounds; a wait of 0 returns at once, leaving the pausing to
    // make().
    if (!m_lockFile)
        m_lockFile = std::make_unique<QLockFile>(QDir(m_folder).filePath(lockName));
    return m_lockFile->tryLock(0);
}
#endif
