// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The outside programs the tests may run, as listed in scripts/external-programs.txt with the
// Debian package of each. A program missing from the list, or listed but not installed, fails the
// running test at once with a message that says how to mend it.
namespace ExternalPrograms {

struct Lookup
{
    QString path; // empty when the program cannot be run
    QString problem; // why, with the mend
};

Lookup find(const QString &program, const QString &listFile = QStringLiteral(EXTERNAL_PROGRAMS));
// The program's full path; on a problem the current test fails and the result is empty.
QString require(const QString &program);

} // namespace ExternalPrograms
