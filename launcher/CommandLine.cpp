// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandLine.h"

#include <array>
#include <cstdio>
#include <utility>

namespace {

using CommandLine::Parsed;
using CommandLine::Request;

// Turns the command line into one Parsed value and answers from it what the launcher must do next.
// A single table ties each option to its request and to the line sent over the socket; parsing,
// line() and fromLine() all read it, so sender and receiver agree on the words. Errors are carried
// as a Refuse action with its text, and answerAtOnce() is where they are printed.
struct RequestOption
{
    const char *option;
    Request request;
    const char *line;
};

// The first row doubles as the fallback of line(), so its place matters. Each line carries its own
// newline, which fromLine() expects to find.
constexpr std::array<RequestOption, 4> requestOptions { {
    { "--toggle", Request::Toggle, "toggle\n" },
    { "--on", Request::On, "on\n" },
    { "--off", Request::Off, "off\n" },
    { "--quit", Request::Quit, "quit\n" },
} };

Parsed refused(std::string error)
{
    Parsed parsed;
    parsed.action = Parsed::Action::Refuse;
    parsed.error = std::move(error);
    return parsed;
}

const RequestOption *findRequest(const std::string &argument)
{
    // The result points into the table itself, so it stays valid after the call, and two results
    // can be compared by address.
    for (const RequestOption &option : requestOptions) {
        if (argument == option.option)
            return &option;
    }
    return nullptr;
}

} // namespace

Parsed CommandLine::parse(const std::vector<std::string> &arguments)
{
    Parsed parsed;
    const RequestOption *chosen = nullptr;
    // A full pass of its own, ahead of any refusal: '--bogus --help' shows the help. Between help
    // and version, the one given first wins.
    for (const std::string &argument : arguments) {
        // Help and version win over everything else, as with every Unix tool.
        if (argument == "-h" || argument == "--help") {
            Parsed help;
            help.action = Parsed::Action::Help;
            return help;
        }
        if (argument == "--version") {
            Parsed shown;
            shown.action = Parsed::Action::Version;
            return shown;
        }
    }
    for (const std::string &argument : arguments) {
        const RequestOption *option = findRequest(argument);
        if (!option) {
            // rfind with position 0 looks at the start only: '-x' is an unknown option, while
            // 'a-x' and an empty argument are unexpected arguments.
            return refused(argument.rfind('-', 0) == 0 ? "unknown option '" + argument + "'"
                                                       : "unexpected argument '" + argument + "'");
        }
        // Repeating an option is harmless, as both point to the same row: '--on --on' is one
        // request, '--on --off' is refused.
        if (chosen && chosen != option)
            return refused(std::string("only one of --toggle, --on, --off and --quit at a time ('")
                + chosen->option + "' and '" + option->option + "')");
        chosen = option;
    }
    // Without an option the defaults stand: Run and Toggle, not explicit. A plain start thus sends
    // the same line as --toggle, and only explicitRequest tells the two apart.
    if (chosen) {
        parsed.request = chosen->request;
        parsed.explicitRequest = true;
    }
    return parsed;
}

Parsed CommandLine::parse(int argc, const char *const *argv)
{
    std::vector<std::string> arguments;
    // Begins at 1 to skip the program's name; with argc 0 or 1 the list is empty, which parses as
    // a plain start.
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    return parse(arguments);
}

bool CommandLine::startsProgram(const Parsed &parsed)
{
    return parsed.action == Parsed::Action::Run && parsed.request != Request::Off
        && parsed.request != Request::Quit;
}

bool CommandLine::switchesOnAtStart(const Parsed &parsed)
{
    // startsProgram() has already ruled out --off and --quit, so an explicit request here can only
    // be --toggle or --on.
    return startsProgram(parsed) && parsed.explicitRequest;
}

const char *CommandLine::line(Request request)
{
    for (const RequestOption &option : requestOptions) {
        if (option.request == request)
            return option.line;
    }
    // Each of the four requests has a row, so only a value outside the enumeration's names gets
    // here; it is sent as a toggle.
    return requestOptions.front().line;
}

std::optional<Request> CommandLine::fromLine(const std::string &line)
{
    for (const RequestOption &option : requestOptions) {
        // The whole line must match, newline included: "on\n" is a request, "on" and "on\noff\n"
        // are not.
        if (line == option.line)
            return option.request;
    }
    return std::nullopt;
}

std::string CommandLine::usage(const std::string &programName)
{
    return "Usage: " + programName
        + " [--toggle | --on | --off | --quit]\n"
          "Draw over the whole screen. Tavrin lives in the notification area; started again, it\n"
          "asks the running Tavrin to switch drawing mode.\n"
          "\n"
          "  (no option)  start Tavrin, or switch drawing mode of the running one on or off\n"
          "  --toggle     switch drawing mode on or off (starts Tavrin switched on)\n"
          "  --on         switch drawing mode on (starts Tavrin when it is not running)\n"
          "  --off        switch drawing mode off (nothing to do when Tavrin is not running)\n"
          "  --quit       end the running Tavrin (nothing to do when none runs)\n"
          "  -h, --help   show this help and exit\n"
          "  --version    show the version and exit\n"
          "\n"
          "Exit status: 0 when done, 1 when the running Tavrin did not answer or Tavrin could not\n"
          "start, 2 for an option Tavrin does not know.\n";
}

std::string CommandLine::version()
{
    return std::string("Tavrin ") + TAVRIN_VERSION + "\n";
}

std::optional<int> CommandLine::answerAtOnce(const Parsed &parsed)
{
    switch (parsed.action) {
    case Parsed::Action::Help:
        std::fputs(usage("tavrin").c_str(), stdout);
        return 0;
    case Parsed::Action::Version:
        std::fputs(version().c_str(), stdout);
        return 0;
    case Parsed::Action::Refuse:
        std::fprintf(
            stderr, "tavrin: %s\nTry 'tavrin --help' for the options.\n", parsed.error.c_str());
        return usageExitStatus;
    // No status: the caller takes the empty result as the sign to go on with the request.
    case Parsed::Action::Run:
        break;
    }
    return std::nullopt;
}
