// SPDX-License-Identifier: GPL-3.0-or-later
#include "TerminationSignals.h"

#include <QSocketNotifier>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

sigset_t terminationSet()
{
    // Both block() and the constructor take the set from here, so the blocked signals and the ones
    // the descriptor reads stay the same two.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    return set;
}

} // namespace

void TerminationSignals::block()
{
    // An unblocked signal would take its default action and end the process before the descriptor
    // could report it. Threads started later inherit this mask.
    const sigset_t set = terminationSet();
    sigprocmask(SIG_BLOCK, &set, nullptr);
}

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    const sigset_t set = terminationSet();
    m_fd = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (m_fd < 0)
        return;
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::drain);
}

TerminationSignals::~TerminationSignals()
{
    if (m_fd >= 0)
        close(m_fd);
}

void TerminationSignals::drain()
{
    signalfd_siginfo info {};
    bool any = false;
    // The descriptor is non-blocking, so the read fails once nothing is pending and the loop ends.
    // SIGINT and SIGTERM arriving together give one received().
    while (read(m_fd, &info, sizeof info) == sizeof info)
        any = true;
    if (any)
        emit received();
}
#else
void TerminationSignals::block() { }
TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent) { }
TerminationSignals::~TerminationSignals() = default;
void TerminationSignals::drain() { }
#endif
