#include "FileWriting.h"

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

// Follows a symbolic link to the file it names, so that the link stays a link.
QString resolvedTarget(const QString &path)
{
    QFileInfo info(path);
    if (!info.isSymLink())
        return info.absoluteFilePath();
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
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

} // namespace

std::optional<QString> writeFileSafely(const QString &path, const QByteArray &bytes)
{
    const QString target = resolvedTarget(path);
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
