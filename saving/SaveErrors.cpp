/*
 * Turns a failed save into a Chinese sentence for the user, from an errno code or from a file's
 * mode. Neither function keeps any state. SaveErrors.h has to come first, since Q_OS_UNIX, tested
 * below, is defined through its Qt include.
 */
#include "SaveErrors.h"

#include <cerrno>
#include <cstring>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

QString reasonForError(int errorCode)
{
    switch (errorCode) {
    case ENOSPC:
        return QStringLiteral("磁盘已满，没有空间写入这个文件。");
#ifdef EDQUOT
    // Not every platform's errno.h defines EDQUOT.
    case EDQUOT:
        return QStringLiteral("已超出磁盘配额，没有空间写入这个文件。");
#endif
    case EFBIG:
        return QStringLiteral("文件太大，超过了系统允许的文件大小。");
    case EACCES:
    case EPERM:
        return QStringLiteral("没有权限写入这个位置。");
    case EROFS:
        return QStringLiteral("这个位置是只读的。");
    case ENOENT:
        return QStringLiteral("文件夹不存在。");
    case ENOTDIR:
        return QStringLiteral("路径中有一部分不是文件夹。");
    case EISDIR:
        return QStringLiteral("这个名字是一个文件夹。");
    case ENAMETOOLONG:
        return QStringLiteral("文件名太长，文件系统不接受。");
    case EIO:
        return QStringLiteral("磁盘读写出错。");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("打开的文件太多。");
    default:
        // Any other code keeps its number beside the system's own text, which strerror gives in
        // the locale's encoding, not necessarily UTF-8.
        return QStringLiteral("系统错误 %1：%2")
            .arg(errorCode)
            .arg(QString::fromLocal8Bit(std::strerror(errorCode)));
    }
}

QString reasonForNonRegularFile(unsigned int mode)
{
    // Stays for a mode that no test below matches, and for every mode off Unix. A regular file is
    // not tested for, so the caller must rule it out first.
    QString what = QStringLiteral("一个特殊文件");
#ifdef Q_OS_UNIX
    if (S_ISDIR(mode))
        what = QStringLiteral("一个文件夹");
    else if (S_ISCHR(mode) || S_ISBLK(mode))
        what = QStringLiteral("一个设备");
    else if (S_ISFIFO(mode))
        what = QStringLiteral("一个管道（FIFO）");
#ifdef S_ISSOCK
    else if (S_ISSOCK(mode))
        what = QStringLiteral("一个套接字");
#endif
#else
    Q_UNUSED(mode);
#endif
    return QStringLiteral("这个名字是%1，不是普通文件，不能用图片替换它。").arg(what);
}
