// SPDX-License-Identifier: GPL-3.0-or-later
#include "TraylessNotice.h"

#include <QCoreApplication>

#ifdef TAVRIN_HAVE_DBUS
#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>
#endif

void notifyNoTray()
{
#ifdef TAVRIN_HAVE_DBUS
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage notify
        = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
            QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    const int defaultTimeout = -1;
    notify << QStringLiteral("Tavrin") << 0u << QStringLiteral("tavrin")
           << QCoreApplication::translate("TraylessNotice", "Tavrin 已在运行")
           << QCoreApplication::translate("TraylessNotice",
                  "这个桌面没有通知区域，Tavrin 的图标无处显示。"
                  "再次运行 tavrin（可绑定到一个快捷键）即可打开或关闭写字；"
                  "写字时按 Esc 或点“关闭写字”退出。")
           << QStringList() << QVariantMap() << defaultTimeout;
    bus.send(notify);
#endif
}
