#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Writes the bytes to the file through a temporary file that replaces it only when complete:
// a failure leaves an existing file as it was and no partial file behind. Returns why it failed.
std::optional<QString> writeFileSafely(const QString &path, const QByteArray &bytes);
