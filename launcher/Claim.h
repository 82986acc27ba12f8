// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// One Tavrin per user, decided before any toolkit is loaded. The start that takes the lock in the
// private folder runs the program; a start that finds it held hands its toggle request to the
// running one, waiting for the answer with a generous deadline. The lock is the kernel's, so it
// goes with the process that held it, however that process ended.
struct Claim
{
    enum class Outcome {
        RunHere, // this start holds the lock: it is the instance
        HandedOver, // the running instance took the request
        NoAnswer, // the running instance did not answer in time, or the lock cannot be used
        RunUnguarded, // no private place for the lock: runs without the second-start toggle
    };

    Outcome outcome = Outcome::RunUnguarded;
    std::string folder;
    std::string message; // what to tell the user, for NoAnswer and RunUnguarded
    int lockFd = -1; // held while RunHere; closed on exec

    // `request` is the line a later start sends (see CommandLine::line).
    static Claim make(int answerTimeoutMs, const std::string &request);
    std::string socketPath() const { return folder + "/tavrin.socket"; }
};
