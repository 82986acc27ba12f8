#include "RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

QString whyNotPrivate(const QString &folder)
{
    struct stat info
    {
    };
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return QStringLiteral("%1 cannot be read").arg(folder);
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("%1 is not a folder").arg(folder);
    if (info.st_uid != ::getuid())
        return QStringLiteral("%1 belongs to another user").arg(folder);
    if ((info.st_mode & 077) != 0)
        return QStringLiteral("%1 is open to other users").arg(folder);
    return {};
}

RuntimeFolder RuntimeFolder::find()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && whyNotPrivate(runtime).isEmpty())
        return { runtime, {} };
    const QString own
        = QDir(QDir::tempPath()).filePath(QStringLiteral("tavrin-%1").arg(::getuid()));
    // mkdir fails on anything already there, which is then checked like any other folder.
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    if (const QString why = whyNotPrivate(own); !why.isEmpty())
        return { {}, why };
    return { own, {} };
}

#else

QString whyNotPrivate(const QString &)
{
    return {};
}

RuntimeFolder RuntimeFolder::find()
{
    // Local sockets are named pipes here, private to the user's session.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return { {}, QStringLiteral("no folder for the program's own data") };
    return { folder, {} };
}

#endif
