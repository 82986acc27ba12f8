// SPDX-License-Identifier: GPL-3.0-or-later
#include "TraylessNotice.h"

#include "platform/DesktopNotices.h"

#include <QCoreApplication>

void notifyNoTray(DesktopNotices &notices)
{
    // The texts are looked up at this call, so a translator must be installed before it; otherwise
    // the Chinese source text shows.
    notices.show(QCoreApplication::translate("TraylessNotice", "Tavrin 已在运行"),
        QCoreApplication::translate("TraylessNotice",
            "这个桌面没有通知区域，Tavrin 的图标无处显示。"
            "再次运行 tavrin（可绑定到一个快捷键）即可打开或关闭写字；"
            "写字时按 Esc 或点“关闭写字”退出。"),
        QString(), DesktopNotices::serverDefaultMs);
}
