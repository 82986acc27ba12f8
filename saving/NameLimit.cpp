// SPDX-License-Identifier: GPL-3.0-or-later
#include "NameLimit.h"

#include <QCoreApplication>
#include <QFile>

int NameLimit::lengthOf(const QString &fileName)
{
#ifdef Q_OS_WIN
    return int(fileName.size());
#else
    return int(QFile::encodeName(fileName).size());
#endif
}

QString NameLimit::explanation()
{
#ifdef Q_OS_WIN
    // A character outside the basic plane takes two units: it counts twice.
    return QCoreApplication::translate("SaveDialog", "文件名太长：最多 %1 个字符。").arg(longest);
#else
    return QCoreApplication::translate(
        "SaveDialog", "文件名太长：最多 %1 个字节（一个汉字占 3 个字节）。")
        .arg(longest);
#endif
}
