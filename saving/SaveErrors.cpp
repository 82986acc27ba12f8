// SPDX-License-Identifier: GPL-3.0-or-later
#include "SaveErrors.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

// Turns a failed save into a translated sentence for the user: one function starts from an errno
// value, the other from the st_mode of something that is not a regular file. Neither keeps any
// state or needs the other called first. The code comes in as an argument, so a caller has to take
// errno before another system call overwrites it.
QString reasonForError(int errorCode)
{
    switch (errorCode) {
    case ENOSPC:
        return QCoreApplication::translate("SaveErrors", "磁盘已满，没有空间写入这个文件。");
#ifdef EDQUOT
    // Not every platform defines this code, so its case is compiled only where the macro exists.
    case EDQUOT:
        return QCoreApplication::translate("SaveErrors", "已超出磁盘配额，没有空间写入这个文件。");
#endif
    case EFBIG:
        return QCoreApplication::translate("SaveErrors", "文件太大，超过了系统允许的文件大小。");
    case EACCES:
    case EPERM:
        return QCoreApplication::translate("SaveErrors", "没有权限写入这个位置。");
    case EROFS:
        return QCoreApplication::translate("SaveErrors", "这个位置是只读的。");
    case ENOENT:
        return QCoreApplication::translate("SaveErrors", "文件夹不存在。");
    case ENOTDIR:
        return QCoreApplication::translate("SaveErrors", "路径中有一部分不是文件夹。");
    case EISDIR:
        return QCoreApplication::translate("SaveErrors", "这个名字是一个文件夹。");
    case ENAMETOOLONG:
        return QCoreApplication::translate("SaveErrors", "文件名太长，文件系统不接受。");
    case EIO:
        return QCoreApplication::translate("SaveErrors", "磁盘读写出错。");
    case EMFILE:
    case ENFILE:
        return QCoreApplication::translate("SaveErrors", "打开的文件太多。");
    // Any other code still shows its number and the system's own text, which comes in the local
    // 8-bit encoding. That text is put in last, so a percent sign in it is not taken for a
    // placeholder.
    default:
        return QCoreApplication::translate("SaveErrors", "系统错误 %1：%2")
            .arg(errorCode)
            .arg(QString::fromLocal8Bit(std::strerror(errorCode)));
    }
}

QString reasonForNonRegularFile(unsigned int mode)
{
    // Stays as it is for a kind not tested below, and for every mode outside Unix.
    QString what = QCoreApplication::translate("SaveErrors", "一个特殊文件");
#ifdef Q_OS_UNIX
    if (S_ISDIR(mode))
        what = QCoreApplication::translate("SaveErrors", "一个文件夹");
    else if (S_ISCHR(mode) || S_ISBLK(mode))
        what = QCoreApplication::translate("SaveErrors", "一个设备");
    else if (S_ISFIFO(mode))
        what = QCoreApplication::translate("SaveErrors", "一个管道（FIFO）");
#ifdef S_ISSOCK
    else if (S_ISSOCK(mode))
        what = QCoreApplication::translate("SaveErrors", "一个套接字");
#endif
#else
    Q_UNUSED(mode);
#endif
    return QCoreApplication::translate(
        "SaveErrors", "这个名字是%1，不是普通文件，不能用图片替换它。")
        .arg(what);
}
