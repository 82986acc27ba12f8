#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// A PNG file of the picture, encoded for speed: screen pictures are large.
QByteArray encodePng(const QImage &image);
// The picture encoded in the format its file name's extension names; PNG for any other name.
QByteArray encodeForFileName(const QImage &image, const QString &fileName);
