// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The save dialog's filter, stored as "description|pattern|description|pattern...", turned into
// the toolkit's "description (pattern pattern)" entries. "*.*" means every file, as it always has
// on Windows, so it becomes "*", which also matches names without a dot.
class SaveFilter
{
public:
    static const QString stored;
    static QStringList toNameFilters(const QString &filter);
};
