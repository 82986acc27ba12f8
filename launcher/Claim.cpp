/*
 * Decides whether this start runs the program or passes its request on. After finding the folder
 * it alternates between trying the lock and asking over the socket, until one succeeds or the wait
 * ends. The lock lives in the descriptor inside the returned claim, which nothing here closes.
 */
#include "Claim.h"

#include "PrivateFolder.h"
#include "ToggleClient.h"

#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

bool tryLock(Claim &claim)
{
    // The descriptor is kept between tries; a failed open leaves it negative and counts as a lock
    // not taken.
    if (claim.lockFd < 0)
        claim.lockFd = ::open((claim.folder + "/tavrin.lock").c_str(),
            O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    return claim.lockFd >= 0 && ::flock(claim.lockFd, LOCK_EX | LOCK_NB) == 0;
}

} // namespace

Claim Claim::make(int answerTimeoutMs)
{
    Claim claim;
    const PrivateFolder folder = PrivateFolder::find();
    if (folder.path.empty()) {
        // The outcome keeps its default, RunUnguarded.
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
        // Without a usable socket, the lock alone tells whether another instance runs.
        if (tryLock(claim)) {
            claim.outcome = Outcome::RunHere;
            claim.message = why + "; starting tavrin again will not switch drawing mode.";
        } else {
            claim.outcome = Outcome::NoAnswer;
            claim.message = why + ", so the running Tavrin cannot be asked to switch drawing mode.";
        }
        return claim;
    }
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(answerTimeoutMs);
    while (true) {
        if (tryLock(claim)) {
            claim.outcome = Outcome::RunHere;
            return claim;
        }
        // The holder may still be starting up: keep asking until it listens, or until it is gone
        // and the lock is free for this start.
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        // Each try gets only the time left, never a negative number, so all tries share one
        // deadline.
        const auto result
            = ToggleClient::send(claim.socketPath(), int(std::max<long long>(0, left.count())));
        if (result == ToggleClient::Result::Answered) {
            claim.outcome = Outcome::HandedOver;
            return claim;
        }
        // NoAnswer ends the wait even with time left, since a connection was made; NoListener is
        // retried until the deadline.
        if (result == ToggleClient::Result::NoAnswer || Clock::now() >= deadline) {
            claim.outcome = Outcome::NoAnswer;
            // Whole seconds: 30000 gives 30.
            claim.message = "the running Tavrin did not answer within "
                + std::to_string(answerTimeoutMs / 1000) + " s.";
            return claim;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}
