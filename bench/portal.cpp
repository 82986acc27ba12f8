// SPDX-License-Identifier: GPL-3.0-or-later
// The freeze on Wayland, through the desktop portal: the program's trace splits it into the
// portal's own part (the request, grim's capture and its PNG file) and the program's part
// (reading that file, and showing it), beside grim alone and a decode of the same PNG.
#include "Portal.h"

#include "ProcessReadings.h"

#include "WaylandSession.h"

#include <QElapsedTimer>
#include <QMap>
#include <QThread>

PortalResults measurePortal(QSize size, const QImage &desktop)
{
    PortalResults results;
    WaylandSession session(size);
    if (!session.isReady()) {
        results.error = session.error();
        return results;
    }
    const QString program = session.install(QStringLiteral(TAVRIN_BINARY));
    session.install(QStringLiteral(TAVRIN_APP_BINARY));
    session.setDesktop(desktop);
    session.setVariable("TAVRIN_TRACE", "1");
    QProcess *tavrin = session.start(program, {});
    tavrin->setReadChannel(QProcess::StandardError);
    QString item;
    for (int tries = 0; tries < 100 && item.isEmpty(); ++tries) {
        if (!session.trayItems().isEmpty())
            item = session.trayItems().first();
        QThread::msleep(100);
    }
    if (item.isEmpty()) {
        results.error = QStringLiteral("the tray item did not appear");
        return results;
    }
    for (int round = 0; round < 8; ++round) {
        tavrin->readAllStandardError();
        const double t0 = nowMs();
        session.activateTrayItem(item);
        // Paints of the round before may still come in: only this round's stages count, and the
        // switch-off waits for them (a switch-off during the grab gives the picture up).
        QByteArray trace;
        const auto frozen = [&] {
            const auto stages = stagesAfter(QString::fromLatin1(trace), t0);
            return stages.contains("portal-decoded") && stages.contains("drawing-painted");
        };
        for (int wait = 0; wait < 100 && !frozen(); ++wait) {
            tavrin->waitForReadyRead(100);
            trace += tavrin->readAllStandardError();
        }
        const auto stages = stagesAfter(QString::fromLatin1(trace), t0);
        if (stages.contains("handler") && stages.contains("portal-decoded")
            && stages.contains("drawing-painted")) {
            results.total.add(stages["portal-decoded"] - stages["handler"]);
            results.portal.add(stages["portal-answered"] - stages["handler"]);
            results.decode.add(stages["portal-decoded"] - stages["portal-answered"]);
            results.show.add(stages["drawing-painted"] - stages["portal-decoded"]);
        }
        QThread::msleep(500);
        session.activateTrayItem(item);
        QThread::msleep(800);
    }
    tavrin->terminate();
    tavrin->waitForFinished(5000);

    const QString file = session.userFolder() + "/reference.png";
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        session.run("grim", { file });
        results.grim.add(timer.nsecsElapsed() / 1e6);
        QElapsedTimer decode;
        decode.start();
        const QImage read(file);
        results.pngDecode.add(decode.nsecsElapsed() / 1e6);
    }
    return results;
}
