// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>

// A PNG file of the picture (8-bit RGB, no alpha), encoded for speed: screen pictures are large.
// Bands of rows are compressed at once on the machine's cores and joined into one zlib stream.
QByteArray encodePng(const QImage &image);
