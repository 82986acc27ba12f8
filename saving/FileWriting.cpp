// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileWriting.h"

#include "NameLimit.h"
#include "SaveErrors.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <QDir>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether the kernel would refuse to follow this link: in a folder that everyone may write to
// and that keeps others' files (the sticky bit, as /tmp), a link is followed only when it belongs
// to the user or to the folder's owner. Following such a link by hand must not get around that.
bool refusedLink(const QByteArray &link, const struct stat &linkInfo)
{
    struct stat folder
    {
    };
    const QByteArray folderName
        = QFile::encodeName(QFileInfo(QFile::decodeName(link)).absolutePath());
    if (::stat(folderName.constData(), &folder) != 0)
        return true;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return shared && linkInfo.st_uid != ::getuid() && linkInfo.st_uid != folder.st_uid;
}

// Follows symbolic links to the file they name, so that a link stays a link; empty when a link
// on the way is one the kernel would not follow.
QString resolvedTarget(const QString &path)
{
    QString current = QFileInfo(path).absoluteFilePath();
    for (int hop = 0; hop < 40; ++hop) {
        const QByteArray name = QFile::encodeName(current);
        struct stat info
        {
        };
        if (::lstat(name.constData(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        if (refusedLink(name, info))
            return QString();
        const QString target = QFileInfo(current).symLinkTarget();
        if (target.isEmpty())
            return current;
        current = QDir::cleanPath(target);
    }
    return current;
}

// A new, empty file of our own in the folder; the umask gives it the mode a new file gets.
int createTemporary(const QString &folder, QByteArray &name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Short and fixed in length: it fits wherever the final name fits.
        name = QFile::encodeName(QDir(folder).filePath(
            QStringLiteral(".tavrin-%1")
                .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

// Writes the bytes over the file itself, so that every hard link to it sees them.
bool writeInPlace(const QByteArray &name, const QByteArray &bytes)
{
    const int fd = ::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool written = ::ftruncate(fd, 0) == 0 && writeAll(fd, bytes) && ::fdatasync(fd) == 0;
    return ::close(fd) == 0 && written;
}

} // namespace

std::optional<QString> writeFileSafely(const QString &path, const QByteArray &bytes)
{
    const QString target = resolvedTarget(path);
    if (target.isEmpty())
        return reasonForError(EACCES);
    const QByteArray targetName = QFile::encodeName(target);
    struct stat existing
    {
    };
    const bool exists = ::lstat(targetName.constData(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode))
        return reasonForNonRegularFile(existing.st_mode);
    const QString folder = QFileInfo(target).absolutePath();
    const long nameMax = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    if (QFile::encodeName(QFileInfo(target).fileName()).size() > (nameMax > 0 ? nameMax : NAME_MAX))
        return reasonForError(ENAMETOOLONG);

    QByteArray temporary;
    const int fd = createTemporary(folder, temporary);
    if (fd < 0)
        return reasonForError(errno);
    const auto fail = [&](int code) {
        ::close(fd);
        ::unlink(temporary.constData());
        return reasonForError(code);
    };
    if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0)
        return fail(errno);
    // Synced before the rename: after a crash the name holds the old file or the whole new one.
    if (!writeAll(fd, bytes) || ::fdatasync(fd) != 0)
        return fail(errno);
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temporary.constData());
        return reasonForError(code);
    }
    // A file with other names too is written in place once the new bytes are safe beside it;
    // should that fail, the complete new file takes the name, as it does for any other file.
    if (exists && existing.st_nlink > 1 && writeInPlace(targetName, bytes)) {
        ::unlink(temporary.constData());
        return std::nullopt;
    }
    if (::rename(temporary.constData(), targetName.constData()) != 0) {
        const int code = errno;
        ::unlink(temporary.constData());
        return reasonForError(code);
    }
    return std::nullopt;
}

#else
#include <QSaveFile>

std::optional<QString> writeFileSafely(const QString &path, const QByteArray &bytes)
{
    if (QFileInfo(path).exists() && !QFileInfo(path).isFile())
        return reasonForNonRegularFile(0);
    if (!NameLimit::fits(QFileInfo(path).fileName()))
        return NameLimit::explanation();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString why = file.errorString();
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}
#endif
