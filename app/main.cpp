// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Controller.h"
#include "app/InstanceClaim.h"
#include "app/NoSettings.h"
#include "app/SingleInstance.h"
#include "app/TerminationSignals.h"
#include "app/Translations.h"
#include "capture/ScreenCapture.h"
#include "platform/DisplayCheck.h"
#include "platform/Platform.h"
#include "platform/StartUp.h"
#include "region/RegionCapture.h"
#include "toolwindow/ControlAccessibility.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QSessionManager>
#include <QTimer>
#include <csignal>
#include <cstdio>

namespace {

void tell(const QString &message)
{
    std::fprintf(stderr, "Tavrin: %s\n", qPrintable(message));
}

} // namespace

int main(int argc, char *argv[])
{
    const CommandLine::Parsed command = CommandLine::parse(argc, argv);
    if (const auto status = CommandLine::answerAtOnce(command))
        return *status;
    // A later start only hands its request over: before any toolkit set-up, so a hotkey is quick.
    InstanceClaim claim = InstanceClaim::make(30000, command.request);
    if (claim.outcome() == InstanceClaim::Outcome::HandedOver)
        return 0;
    if (claim.outcome() == InstanceClaim::Outcome::NoAnswer) {
        tell(claim.message());
        return 1;
    }
    if (!CommandLine::startsProgram(command)) {
        // Nothing runs: what is asked to be off or gone already is.
        if (claim.outcome() == InstanceClaim::Outcome::RunHere)
            return 0;
        tell(claim.message());
        return 1;
    }
    choosePlatform();
    if (const QString problem = displayProblem(); !problem.isEmpty()) {
        tell(problem);
        return 1;
    }

    TerminationSignals::block();
#ifdef SIGXFSZ
    // Over a file-size limit a write must fail and be reported, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    QApplication app(argc, argv);
    // Every pointer motion is a segment of the stroke: merged motions would cut corners. Set once
    // the application exists, because the X11 platform plugin turns merging on as it starts.
    QApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QApplication::setApplicationName(QStringLiteral("tavrin"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tavrin.png")));
    // Closing the last visible window must not end a program that lives in the tray.
    QApplication::setQuitOnLastWindowClosed(false);
    keepNoSettings();
    installControlAccessibility();
    if (const QString problem
        = loadTranslations(app, programLanguage(QLocale::system().uiLanguages()));
        !problem.isEmpty())
        tell(problem);

    // What this desktop is and can do, decided once.
    const std::unique_ptr<Platform> platform = Platform::detect();
    Controller controller(*platform, std::make_unique<ScreenCapture>(platform->captureBackends()),
        std::make_unique<RegionCapture>(QCoreApplication::applicationDirPath()));
    SingleInstance instance(claim.socketPath());
    // A message here says why no later start can reach this one.
    if (!claim.message().isEmpty())
        controller.sayAboutProgram(claim.message());
    else if (!instance.listen())
        controller.sayAboutProgram(
            QStringLiteral("cannot listen for later starts; starting tavrin again will not switch "
                           "drawing mode."));
    QObject::connect(&instance, &SingleInstance::requested, &controller, &Controller::request);
    // A key of the program's own, for a desktop whose tray a full-screen show covers.
    const auto sayHotkeyProblem = [&controller](const QString &problem) {
        controller.sayAboutProgram(
            QStringLiteral("%1 does not switch drawing mode: %2. Starting tavrin again does.")
                .arg(Platform::hotkeyName(), problem));
    };
    QObject::connect(
        platform.get(), &Platform::hotkeyPressed, &controller, &Controller::trayToggle);
    QObject::connect(platform.get(), &Platform::hotkeyRefused, &controller, sayHotkeyProblem);
    if (QString problem; !platform->grabHotkey(&problem))
        sayHotkeyProblem(problem);
    TerminationSignals termination;
    QObject::connect(
        &termination, &TerminationSignals::received, &controller, &Controller::exitProgram);
#ifdef Q_OS_WIN
    // The Windows session is ending: the program goes as 退出 ends it, the tray icon with it,
    // before the system ends the process.
    QObject::connect(
        &app, &QGuiApplication::commitDataRequest, &controller,
        [&controller](QSessionManager &) { controller.exitProgram(); }, Qt::DirectConnection);
#endif
    if (CommandLine::switchesOnAtStart(command))
        QTimer::singleShot(
            0, &controller, [&controller] { controller.request(CommandLine::Request::On); });
    app.exec();
    return 0;
}
