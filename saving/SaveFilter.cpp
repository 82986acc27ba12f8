// SPDX-License-Identifier: GPL-3.0-or-later
#include "SaveFilter.h"

#include <QCoreApplication>

namespace {

// The descriptions of the stored filter, for the translations.
[[maybe_unused]] const char *const descriptions[] = {
    QT_TRANSLATE_NOOP("SaveFilter", "bmp 文件"),
    QT_TRANSLATE_NOOP("SaveFilter", "jpg 文件"),
    QT_TRANSLATE_NOOP("SaveFilter", "gif 文件"),
    QT_TRANSLATE_NOOP("SaveFilter", "png 文件"),
    QT_TRANSLATE_NOOP("SaveFilter", "tiff 文件"),
    QT_TRANSLATE_NOOP("SaveFilter", "所有文件(*.*)"),
};

} // namespace

// Each description must match an entry of the list above character for character, because
// toNameFilters looks translations up by that text.
const QString SaveFilter::stored
    = QStringLiteral("bmp 文件|*.bmp|jpg 文件|*.jpg|gif 文件|*.gif|png 文件|*.png|tiff "
                     "文件|*.tiff|所有文件(*.*)|*.*");

// Reads the parts two at a time: "png 文件|*.png" becomes the one entry "png 文件 (*.png)".
QStringList SaveFilter::toNameFilters(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList nameFilters;
    // A last description without a pattern after it is dropped rather than read past the end.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description
            = QCoreApplication::translate("SaveFilter", parts.at(i).trimmed().toUtf8().constData());
        QStringList patterns;
        // One type may hold several patterns: "*.jpg; *.jpeg" gives "*.jpg *.jpeg", trimmed and
        // joined by a space.
        for (const QString &pattern : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString trimmed = pattern.trimmed();
            patterns << (trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
        }
        // An entry lacking a name or a pattern is left out, and the rest keep their order.
        if (description.isEmpty() || patterns.isEmpty())
            continue;
        nameFilters << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' '))
                + QLatin1Char(')');
    }
    return nameFilters;
}
