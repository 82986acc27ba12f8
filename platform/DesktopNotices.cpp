// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopNotices.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {

// Talks to the notification server over D-Bus and keeps track of one notice. The number that the
// server gives it arrives later, in the reply to show(), and is kept in m_shown. That number makes
// the next notice replace this one, names the one to withdraw, and picks the signals that concern
// it. A click on the button ends in openFolderRequested() with the folder last passed to show().
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString interface = QStringLiteral("org.freedesktop.Notifications");
const QString openAction = QStringLiteral("open-folder");

QDBusConnection busNamed(const QString &name)
{
    // A name looks up a connection already made under it; no new one is opened.
    return name.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(name);
}

} // namespace

DesktopNotices::DesktopNotices(QObject *parent, const QString &connectionName)
    : QObject(parent), m_connection(connectionName)
{
    QDBusConnection bus = busNamed(m_connection);
    if (!bus.isConnected())
        return;
    // These slots are matched by their text at run time, so a changed name or parameter list in
    // the class must be repeated here.
    bus.connect(service, path, interface, QStringLiteral("ActionInvoked"), this,
        SLOT(actionInvoked(uint, QString)));
    bus.connect(service, path, interface, QStringLiteral("NotificationClosed"), this,
        SLOT(closed(uint, uint)));
}

bool DesktopNotices::available() const
{
    QDBusConnection bus = busNamed(m_connection);
    // Asked again at each call, so a server that starts later is found.
    return bus.isConnected() && bus.interface()
        && bus.interface()->isServiceRegistered(service).value();
}

void DesktopNotices::show(
    const QString &summary, const QString &body, const QString &folder, int timeoutMs)
{
    if (!available())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, interface, "Notify");
    // The list goes in pairs, a key and then the label of its button; the key is what comes back
    // in ActionInvoked.
    QStringList actions;
    if (!folder.isEmpty())
        actions << openAction << tr("打开文件夹");
    // The order and types are those of the Notify call: program, number to replace, icon, summary,
    // body, actions, hints, time. A number of 0 asks for a new notice.
    call << QStringLiteral("Tavrin") << m_shown << QStringLiteral("tavrin") << summary << body
         << actions << QVariantMap() << timeoutMs;
    m_folder = folder;
    auto *watcher = new QDBusPendingCallWatcher(busNamed(m_connection).asyncCall(call), this);
    connect(
        watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *done) {
            const QDBusPendingReply<uint> reply = *done;
            // After an error the earlier number stays.
            if (reply.isValid())
                m_shown = reply.value();
            done->deleteLater();
        });
}

void DesktopNotices::withdraw()
{
    if (m_shown == 0)
        return;
    QDBusMessage call
        = QDBusMessage::createMethodCall(service, path, interface, "CloseNotification");
    call << m_shown;
    busNamed(m_connection).asyncCall(call);
    // Cleared without waiting for the server's signal: the next show() then asks for a new notice,
    // and closed() ignores the late signal.
    m_shown = 0;
}

void DesktopNotices::actionInvoked(uint id, const QString &action)
{
    // Signals can concern notices other than this one, so both the number and the key must match.
    if (id != m_shown || action != openAction || m_folder.isEmpty())
        return;
    emit openFolderRequested(m_folder);
}

void DesktopNotices::closed(uint id, uint)
{
    if (id == m_shown)
        m_shown = 0;
}
