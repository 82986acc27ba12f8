// SPDX-License-Identifier: GPL-3.0-or-later
#include "launcher/CommandLine.h"

#include <QtTest>
#include <set>

using CommandLine::Parsed;
using CommandLine::Request;

// Checks two things: how a list of options becomes an action, a request and two start-up
// decisions, and how a request becomes one line of text and is read back. The table slot fills
// named rows, and QtTest runs the slot of the same name without "_data" once for each row. Both
// enums are declared as meta types because QtTest carries column values as variants. Nothing here
// needs a display, so the main at the end runs without a GUI.
Q_DECLARE_METATYPE(Parsed::Action)
Q_DECLARE_METATYPE(Request)

// The options of `tavrin`, as the launcher and the program read them.
class CommandLineTest : public QObject
{
    Q_OBJECT
private slots:
    void options_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Parsed::Action>("action");
        QTest::addColumn<Request>("request");
        QTest::addColumn<bool>("starts"); // with nothing running
        QTest::addColumn<bool>("switchesOn"); // once started
        using A = Parsed::Action;
        auto row = [](const char *name, QStringList arguments, A action, Request request,
                       bool starts, bool switchesOn) {
            QTest::newRow(name) << arguments << action << request << starts << switchesOn;
        };
        // An empty command line and --toggle agree in action and request and differ only in the
        // last column, so Parsed has to carry more than those two for switchesOnAtStart to tell
        // them apart.
        row("nothing: into the tray", {}, A::Run, Request::Toggle, true, false);
        row("--toggle", { "--toggle" }, A::Run, Request::Toggle, true, true);
        row("--on", { "--on" }, A::Run, Request::On, true, true);
        row("--off starts nothing", { "--off" }, A::Run, Request::Off, false, false);
        row("--quit starts nothing", { "--quit" }, A::Run, Request::Quit, false, false);
        // Repeating one request is no conflict; only two different ones are, as in the --on --off
        // row below.
        row("the same twice", { "--on", "--on" }, A::Run, Request::On, true, true);
        row("--help", { "--help" }, A::Help, Request::Toggle, false, false);
        row("-h", { "-h" }, A::Help, Request::Toggle, false, false);
        // Whatever was asked beside it, a result that is not Run carries Request::Toggle: here the
        // Quit already read must not remain.
        row("--help wins over a request", { "--quit", "--help" }, A::Help, Request::Toggle, false,
            false);
        row("--help wins over a bad option", { "--bogus", "-h" }, A::Help, Request::Toggle, false,
            false);
        row("--version", { "--version" }, A::Version, Request::Toggle, false, false);
        row("unknown option", { "--bogus" }, A::Refuse, Request::Toggle, false, false);
        row("unknown short option", { "-x" }, A::Refuse, Request::Toggle, false, false);
        // Options are not completed: --tog is refused although only --toggle begins that way.
        row("an option's prefix", { "--tog" }, A::Refuse, Request::Toggle, false, false);
        row("a plain argument", { "picture.png" }, A::Refuse, Request::Toggle, false, false);
        row("two requests", { "--on", "--off" }, A::Refuse, Request::Toggle, false, false);
        row("an unknown after a request", { "--on", "--bogus" }, A::Refuse, Request::Toggle, false,
            false);
    }

    void options()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Parsed::Action, action);
        QFETCH(Request, request);
        QFETCH(bool, starts);
        QFETCH(bool, switchesOn);
        // The rows hold the arguments alone, without a program name in front, and parse takes
        // standard strings.
        std::vector<std::string> given;
        for (const QString &argument : arguments)
            given.push_back(argument.toStdString());
        const Parsed parsed = CommandLine::parse(given);
        QCOMPARE(parsed.action, action);
        QCOMPARE(parsed.request, request);
        QCOMPARE(CommandLine::startsProgram(parsed), starts);
        QCOMPARE(CommandLine::switchesOnAtStart(parsed), switchesOn);
        // A refusal names what it refused.
        if (action == Parsed::Action::Refuse)
            QVERIFY2(QString::fromStdString(parsed.error).contains(arguments.last())
                    || QString::fromStdString(parsed.error).contains(arguments.first()),
                parsed.error.c_str());
    }

    void eachRequestHasItsOwnLine()
    {
        std::set<std::string> lines;
        for (Request request : { Request::Toggle, Request::On, Request::Off, Request::Quit }) {
            const std::string line = CommandLine::line(request);
            QVERIFY(line.back() == '\n');
            // insert reports false for a text already in the set, so two requests sharing a line
            // would fail here.
            QVERIFY(lines.insert(line).second);
            QCOMPARE(CommandLine::fromLine(line), std::optional<Request>(request));
        }
        // A later start of an older Tavrin sends the same toggle line.
        QCOMPARE(CommandLine::fromLine("toggle\n"), std::optional<Request>(Request::Toggle));
        // The match is exact: a missing newline, capitals, a space before the newline or the
        // option's dashes all make the line unknown.
        for (const char *other : { "", "toggle", "on", "ON\n", "quit \n", "--quit\n", "ok\n" })
            QVERIFY2(!CommandLine::fromLine(other).has_value(), other);
    }

    void theUsageNamesEveryOption()
    {
        const QString usage = QString::fromStdString(CommandLine::usage("tavrin"));
        for (const char *option : { "--toggle", "--on", "--off", "--quit", "--help", "--version" })
            QVERIFY2(usage.contains(QLatin1String(option)), option);
        // Only the start is compared, so a new version number leaves the test alone.
        QVERIFY(QString::fromStdString(CommandLine::version()).startsWith("Tavrin "));
    }
};

QTEST_GUILESS_MAIN(CommandLineTest)
#include "test_command_line.moc"
