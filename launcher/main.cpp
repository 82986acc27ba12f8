// SPDX-License-Identifier: GPL-3.0-or-later
// `tavrin` on Unix: hands a later start's request to the running program without loading the
// toolkit (which alone takes tens of milliseconds to load), so that a key bound to `tavrin`
// switches drawing mode at once; else starts the program itself.
#include "Claim.h"
#include "CommandLine.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// The folder this launcher lives in, from the kernel's record of the running executable.
std::string ownFolder()
{
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return {};
    const std::string self(path, size_t(length));
    return self.substr(0, self.rfind('/'));
}

} // namespace

int main(int argc, char *argv[])
{
    const CommandLine::Parsed parsed = CommandLine::parse(argc, argv);
    if (const auto status = CommandLine::answerAtOnce(parsed))
        return *status;
    const Claim claim = Claim::make(30000, CommandLine::line(parsed.request));
    if (claim.outcome == Claim::Outcome::HandedOver)
        return 0;
    if (claim.outcome == Claim::Outcome::NoAnswer) {
        std::fprintf(stderr, "Tavrin: %s\n", claim.message.c_str());
        return 1;
    }
    if (!CommandLine::startsProgram(parsed)) {
        // Nothing runs: what is asked to be off or gone already is.
        if (claim.outcome == Claim::Outcome::RunHere)
            return 0;
        std::fprintf(stderr, "Tavrin: %s\n", claim.message.c_str());
        return 1;
    }
    // The program itself takes the lock again; this one goes with the exec.
    const std::string folder = ownFolder();
    for (const char *relative : { "/tavrin-app", TAVRIN_APP_FROM_LAUNCHER }) {
        const std::string program = folder + relative;
        if (::access(program.c_str(), X_OK) == 0) {
            // The same name and arguments: the program's windows keep the class "tavrin".
            ::execv(program.c_str(), argv);
            std::fprintf(
                stderr, "Tavrin: cannot start %s: %s\n", program.c_str(), std::strerror(errno));
            return 1;
        }
    }
    std::fprintf(stderr, "Tavrin: the program tavrin-app is missing beside %s\n", folder.c_str());
    return 1;
}
