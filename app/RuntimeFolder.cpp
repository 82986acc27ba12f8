// SPDX-License-Identifier: GPL-3.0-or-later
#include "RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include "launcher/PrivateFolder.h"

// Answers where the program's private runtime folder is. On Unix the launcher's code decides, and
// paths are converted with the file system's encoding on the way in and out; elsewhere the
// application's local data folder is used.
QString whyNotPrivate(const QString &folder)
{
    return QString::fromStdString(::whyNotPrivate(QFile::encodeName(folder).toStdString()));
}

RuntimeFolder RuntimeFolder::find()
{
    const PrivateFolder found = PrivateFolder::find();
    return { QFile::decodeName(found.path.c_str()), QString::fromStdString(found.problem) };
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
    // mkpath() also succeeds when the folder exists already.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return { {}, QStringLiteral("no folder for the program's own data") };
    return { folder, {} };
}

#endif
