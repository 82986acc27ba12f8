// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <vector>

// What `tavrin` is asked on its command line, read without the toolkit: the launcher answers
// --help and --version and refuses what it does not know before anything starts, and the running
// program is sent one request.
namespace CommandLine {

// What the running program is asked to do; a line of its own on the program's socket.
enum class Request { Toggle, On, Off, Quit };

struct Parsed
{
    enum class Action {
        Run, // hand the request to the running program, or start it
        Help, // print the usage on standard output
        Version, // print the version on standard output
        Refuse, // print `error` and the usage hint on standard error, exit 2
    };
    Action action = Action::Run;
    Request request = Request::Toggle;
    // A plain `tavrin` starts into the tray; an explicit --toggle or --on starts switched on.
    bool explicitRequest = false;
    std::string error;
};

// The arguments after the program's name.
Parsed parse(const std::vector<std::string> &arguments);
Parsed parse(int argc, const char *const *argv);

// With nothing running: whether the request starts the program (--off and --quit do not).
bool startsProgram(const Parsed &parsed);
// Whether the program, once started, switches drawing mode on at once.
bool switchesOnAtStart(const Parsed &parsed);

// The line sent for a request ("toggle\n", "on\n", ...) and the request a line names.
const char *line(Request request);
std::optional<Request> fromLine(const std::string &line);

std::string usage(const std::string &programName);
std::string version();

constexpr int usageExitStatus = 2;

// Help, the version and a refused option are answered here, on standard output or error; the
// exit status then, or nothing for a request to run.
std::optional<int> answerAtOnce(const Parsed &parsed);

} // namespace CommandLine
