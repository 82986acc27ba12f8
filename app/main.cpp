#include "app/Controller.h"
#include "app/SingleInstance.h"
#include "app/TerminationSignals.h"
#include "capture/RegionCapture.h"
#include "capture/ScreenCapture.h"

#include <QApplication>
#include <QIcon>
#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
    TerminationSignals::block();
#ifdef SIGXFSZ
    // Over a file-size limit a write must fail and be reported, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Every pointer motion is a segment of the stroke: merged motions would cut corners.
    QApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavrin"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tavrin.png")));
    // Closing the last visible window must not end a program that lives in the tray.
    QApplication::setQuitOnLastWindowClosed(false);
    if (SingleInstance::askRunningInstanceToToggle())
        return 0;

    Controller controller(ScreenCapture::forPlatform(),
        std::make_unique<RegionCapture>(QCoreApplication::applicationDirPath()));
    SingleInstance instance;
    if (!instance.listen())
        std::fputs("Tavrin: cannot listen for later starts; starting tavrin again will not switch "
                   "drawing mode.\n",
            stderr);
    QObject::connect(
        &instance, &SingleInstance::toggleRequested, &controller, &Controller::trayToggle);
    TerminationSignals termination;
    QObject::connect(
        &termination, &TerminationSignals::received, &controller, &Controller::exitProgram);
    app.exec();
    return 0;
}
