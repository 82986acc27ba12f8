// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExternalPrograms.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <cstdio>

namespace ExternalPrograms {

namespace {

// The package that provides the program, or an empty string when the list does not name it.
QString listedPackage(const QString &program, const QString &listFile)
{
    QFile list(listFile);
    // A list that cannot be opened looks the same to find() as a program that is not listed.
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    while (!list.atEnd()) {
        const QString line = QString::fromUtf8(list.readLine()).trimmed();
        if (line.startsWith('#'))
            continue;
        // The line "foo foo-utils extra" gives three fields: the program foo, its package
        // foo-utils, and a third that is ignored. A blank line gives one empty field and fails the
        // size check. The first matching line wins.
        const QStringList fields = line.split(QRegularExpression(QStringLiteral("\\s+")));
        if (fields.size() >= 2 && fields[0] == program)
            return fields[1];
    }
    return {};
}

} // namespace

// The list is checked before the search path, so a program that is installed but not listed is a
// problem too.
Lookup find(const QString &program, const QString &listFile)
{
    const QString package = listedPackage(program, listFile);
    if (package.isEmpty()) {
        return { {},
            QStringLiteral("'%1' is not in %2: add it there with the Debian package that provides "
                           "it, so that a fresh machine installs it")
                .arg(program, listFile) };
    }
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        return { {},
            QStringLiteral("'%1' is not installed; it comes with the Debian package %2: run "
                           "'scripts/ensure-deps.sh test' or 'apt-get install %2'")
                .arg(program, package) };
    }
    return { path, {} };
}

// qFail() records the failure but does not leave the calling function, so callers go on with an
// empty path.
QString require(const QString &program)
{
    const Lookup found = find(program);
    if (found.path.isEmpty()) {
        const QByteArray message = found.problem.toLocal8Bit();
        // A failure can be recorded only while a test function runs; at other times the message
        // goes to standard error.
        if (QTest::currentTestFunction())
            QTest::qFail(message.constData(), __FILE__, __LINE__);
        else
            std::fprintf(stderr, "%s\n", message.constData());
    }
    return found.path;
}

} // namespace ExternalPrograms
