// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Writes the bytes to the file through a temporary file beside it that replaces it only when
// complete: a failure leaves an existing file as it was and no partial file behind. Only regular
// files are ever replaced; a device, pipe, socket or folder of that name is refused. Returns why
// it failed, in words the user understands.
std::optional<QString> writeFileSafely(const QString &path, const QByteArray &bytes);
