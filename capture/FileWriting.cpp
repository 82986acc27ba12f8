/*
 * Passes bytes through QSaveFile and hands back its error text from whichever step fails.
 */
#include "FileWriting.h"

#include <QSaveFile>

std::optional<QString> writeFileSafely(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        // Taken before cancelling, so it describes the write.
        const QString why = file.errorString();
        file.cancelWriting();
        return why;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}
