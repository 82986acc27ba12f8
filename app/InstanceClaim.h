// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "launcher/CommandLine.h"

#include <QString>
#include <memory>

class QLockFile;

// One Tavrin per user, decided before any toolkit set-up (on Unix, by the launcher's own claim).
// The start that takes the lock in the private runtime folder runs the program; a start that finds
// it held hands its toggle request to the running one, waiting for the answer with a generous
// deadline. The lock is the kernel's, so it goes with the process that held it, however that
// process ended.
class InstanceClaim
{
public:
    enum class Outcome {
        RunHere, // this start holds the lock: it is the instance
        HandedOver, // the running instance took the request
        NoAnswer, // the running instance did not answer in time
        RunUnguarded, // no private place for the lock: runs without the second-start toggle
    };

    static InstanceClaim make(
        int answerTimeoutMs = 30000, CommandLine::Request request = CommandLine::Request::Toggle);
    InstanceClaim(InstanceClaim &&other) noexcept;
    InstanceClaim &operator=(InstanceClaim &&) = delete;
    ~InstanceClaim();

    Outcome outcome() const { return m_outcome; }
    QString folder() const { return m_folder; }
    QString socketPath() const;
    // What to tell the user on standard error, for NoAnswer and RunUnguarded.
    QString message() const { return m_message; }

private:
    InstanceClaim() = default;
    bool tryLock();

    Outcome m_outcome = Outcome::RunUnguarded;
    QString m_folder;
    QString m_message;
    int m_lockFd = -1;
    std::unique_ptr<QLockFile> m_lockFile;
};
