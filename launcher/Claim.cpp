// SPDX-License-Identifier: GPL-3.0-or-later
#include "Claim.h"

#include "PrivateFolder.h"
#include "ToggleClient.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

// Settles whether this start becomes the instance, hands its request over or gives up.
// Claim::make() finds the private folder, then alternates between trying the lock without blocking
// and sending the request to the socket, until one of them succeeds or the deadline passes. The
// lock's descriptor travels inside the Claim, since closing it would give the lock up. Each way
// out fills in the outcome, and the message where the user needs one.
enum class Lock { Taken, Held, Unusable };

// The lock file is never followed when it is a link, nor waited on: what cannot be opened is
// said at once, with what it is.
Lock tryLock(Claim &claim, std::string &why)
{
    // The retry loop comes through here many times with the same claim; the descriptor from the
    // first call is reused, so the file is opened once.
    if (claim.lockFd < 0) {
        const std::string path = claim.folder + "/tavrin.lock";
        claim.lockFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (claim.lockFd < 0) {
            why = errno == ELOOP
                ? "the lock file " + path
                    + " is a symbolic link, which Tavrin does not follow: remove it and start "
                      "Tavrin again."
                : "the lock file " + path + " cannot be opened (" + std::strerror(errno) + ").";
            return Lock::Unusable;
        }
    }
    return ::flock(claim.lockFd, LOCK_EX | LOCK_NB) == 0 ? Lock::Taken : Lock::Held;
}

Claim unusable(Claim claim, const std::string &why)
{
    claim.outcome = Claim::Outcome::NoAnswer;
    claim.message = why;
    return claim;
}

} // namespace

Claim Claim::make(int answerTimeoutMs, const std::string &request)
{
    Claim claim;
    const PrivateFolder folder = PrivateFolder::find();
    // The outcome keeps its default, RunUnguarded, and lockFd stays -1.
    if (folder.path.empty()) {
        claim.message = "no private folder for the single-instance lock (" + folder.problem
            + "); starting tavrin again will not switch drawing mode.";
        return claim;
    }
    claim.folder = folder.path;
    if (!ToggleClient::fitsSocketAddress(claim.socketPath())) {
        // Nothing can listen there: a later start could only wait for an answer that never comes.
        const std::string why = "the private folder's path " + folder.path
            + " is too long for the program's socket (at most "
            + std::to_string(ToggleClient::longestSocketPath) + " bytes with its name)";
        std::string lockProblem;
        // The lock works without the socket, so it is still tried: there is one instance even
        // where later starts cannot reach it.
        const Lock lock = tryLock(claim, lockProblem);
        if (lock == Lock::Unusable)
            return unusable(std::move(claim), lockProblem);
        if (lock == Lock::Taken) {
            claim.outcome = Outcome::RunHere;
            claim.message = why + "; starting tavrin again will not switch drawing mode.";
        } else {
            claim.outcome = Outcome::NoAnswer;
            claim.message = why + ", so the running Tavrin cannot be asked to switch drawing mode.";
        }
        return claim;
    }
    using Clock = std::chrono::steady_clock;
    // Set once before the loop, so that all tries share one time limit instead of each getting a
    // fresh one.
    const auto deadline = Clock::now() + std::chrono::milliseconds(answerTimeoutMs);
    while (true) {
        std::string lockProblem;
        const Lock lock = tryLock(claim, lockProblem);
        if (lock == Lock::Unusable)
            return unusable(std::move(claim), lockProblem);
        if (lock == Lock::Taken) {
            claim.outcome = Outcome::RunHere;
            return claim;
        }
        // The holder may still be starting up: keep asking until it listens, or until it is gone
        // and the lock is free for this start.
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // Each try gets what is left: with a limit of 30000 ms and 29990 gone, send() may wait 10
        // ms. Past the deadline it gets 0, never a negative time.
        const auto result = ToggleClient::send(
            claim.socketPath(), request, int(std::max<long long>(0, left.count())));
        if (result == ToggleClient::Result::Answered) {
            claim.outcome = Outcome::HandedOver;
            return claim;
        }
        // Only NoListener is worth another try. After NoAnswer the request may already have
        // arrived, and a toggle sent twice could undo itself.
        if (result == ToggleClient::Result::NoAnswer || Clock::now() >= deadline) {
            claim.outcome = Outcome::NoAnswer;
            // Whole seconds, rounded down: 30000 reads as 30 s, 1500 would read as 1 s.
            claim.message = "the running Tavrin did not answer within "
                + std::to_string(answerTimeoutMs / 1000) + " s.";
            return claim;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
