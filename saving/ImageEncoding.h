// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include "PngEncoder.h"

// The picture encoded in the format its file name's extension names; PNG for any other name.
QByteArray encodeForFileName(const QImage &image, const QString &fileName);
