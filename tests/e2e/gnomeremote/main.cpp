// SPDX-License-Identifier: GPL-3.0-or-later
// tavrin-test-gnome-remote: the tests' hands and eyes on a headless GNOME Shell. Mutter ends a
// remote-desktop session with the connection that made it, so one process keeps the session and
// takes commands, one per line on standard input, answering "ok" or "fail WHY" per line:
//   shot FILE        the whole screen as the shell shows it, as a PNG file
//   (org.gnome.Shell.Screenshot) move X Y         the pointer to X,Y of the monitor press | release
//   the left button key CODE         a key pressed and released (a code of
//   linux/input-event-codes.h)
// It prints "ready" once the session runs. The shell lets only a few bus names take screenshots:
// this process owns one of them (org.gnome.Screenshot).
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QVariantMap>

#include <cstdio>
#include <iostream>
#include <linux/input-event-codes.h>
#include <string>

namespace {

const QString mutterRemote = QStringLiteral("org.gnome.Mutter.RemoteDesktop");
const QString mutterCast = QStringLiteral("org.gnome.Mutter.ScreenCast");

QDBusMessage call(const QString &service, const QString &path, const QString &interface,
    const QString &method, const QVariantList &arguments = {})
{
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return QDBusConnection::sessionBus().call(message, QDBus::Block, 15000);
}

bool failed(const QDBusMessage &reply, const char *what)
{
    if (reply.type() != QDBusMessage::ErrorMessage)
        return false;
    std::printf("fail %s: %s\n", what, qPrintable(reply.errorMessage()));
    std::fflush(stdout);
    return true;
}

class Remote
{
public:
    bool start()
    {
        const QDBusMessage desk
            = call(mutterRemote, QStringLiteral("/org/gnome/Mutter/RemoteDesktop"), mutterRemote,
                QStringLiteral("CreateSession"));
        if (failed(desk, "remote desktop session"))
            return false;
        m_session = desk.arguments().value(0).value<QDBusObjectPath>().path();
        const QDBusMessage id = call(mutterRemote, m_session,
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
            { mutterRemote + QStringLiteral(".Session"), QStringLiteral("SessionId") });
        if (failed(id, "session id"))
            return false;
        const QString sessionId
            = id.arguments().value(0).value<QDBusVariant>().variant().toString();
        // Absolute pointer positions are given on a stream of the monitor, linked to the session.
        const QDBusMessage cast = call(mutterCast, QStringLiteral("/org/gnome/Mutter/ScreenCast"),
            mutterCast, QStringLiteral("CreateSession"),
            { QVariantMap { { QStringLiteral("remote-desktop-session-id"), sessionId } } });
        if (failed(cast, "screen cast session"))
            return false;
        const QString castSession = cast.arguments().value(0).value<QDBusObjectPath>().path();
        const QDBusMessage stream
            = call(mutterCast, castSession, mutterCast + QStringLiteral(".Session"),
                QStringLiteral("RecordMonitor"), { QString(), QVariantMap() });
        if (failed(stream, "monitor stream"))
            return false;
        m_stream = stream.arguments().value(0).value<QDBusObjectPath>().path();
        return !failed(session(QStringLiteral("Start")), "start");
    }

    QDBusMessage session(const QString &method, const QVariantList &arguments = {}) const
    {
        return call(
            mutterRemote, m_session, mutterRemote + QStringLiteral(".Session"), method, arguments);
    }

    void move(double x, double y) const
    {
        answer(session(QStringLiteral("NotifyPointerMotionAbsolute"), { m_stream, x, y }), "move");
    }
    void button(bool pressed) const
    {
        answer(
            session(QStringLiteral("NotifyPointerButton"), { int(BTN_LEFT), pressed }), "button");
    }
    void key(int code) const
    {
        const QDBusMessage down
            = session(QStringLiteral("NotifyKeyboardKeycode"), { uint(code), true });
        if (failed(down, "key"))
            return;
        answer(session(QStringLiteral("NotifyKeyboardKeycode"), { uint(code), false }), "key");
    }
    static void shot(const QString &file)
    {
        const QDBusMessage reply = call(QStringLiteral("org.gnome.Shell.Screenshot"),
            QStringLiteral("/org/gnome/Shell/Screenshot"),
            QStringLiteral("org.gnome.Shell.Screenshot"), QStringLiteral("Screenshot"),
            { false, false, file });
        if (failed(reply, "screenshot"))
            return;
        if (!reply.arguments().value(0).toBool()) {
            std::printf("fail screenshot refused\n");
            std::fflush(stdout);
            return;
        }
        answer(reply, "screenshot");
    }
    void stop() const { session(QStringLiteral("Stop")); }

private:
    static void answer(const QDBusMessage &reply, const char *what)
    {
        if (failed(reply, what))
            return;
        std::printf("ok\n");
        std::fflush(stdout);
    }

    QString m_session;
    QString m_stream;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.registerService(QStringLiteral("org.gnome.Screenshot"))) {
        std::printf("fail cannot own org.gnome.Screenshot\n");
        return 1;
    }
    Remote remote;
    if (!remote.start())
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line);) {
        const QStringList words = QString::fromStdString(line).split(' ', Qt::SkipEmptyParts);
        const QString verb = words.value(0);
        if (verb == QLatin1String("shot") && words.size() == 2)
            remote.shot(words.at(1));
        else if (verb == QLatin1String("move") && words.size() == 3)
            remote.move(words.at(1).toDouble(), words.at(2).toDouble());
        else if (verb == QLatin1String("press") || verb == QLatin1String("release"))
            remote.button(verb == QLatin1String("press"));
        else if (verb == QLatin1String("key") && words.size() == 2)
            remote.key(words.at(1).toInt());
        else {
            std::printf("fail unknown command\n");
            std::fflush(stdout);
        }
    }
    remote.stop();
    return 0;
}
