// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageEncoding.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>

// Picks the format from the last suffix in lower case: "a.JPEG" is written as jpg at quality 92,
// while a name without a suffix, or with one Qt cannot write, goes to encodePng().
QByteArray encodeForFileName(const QImage &image, const QString &fileName)
{
    QByteArray format = QFileInfo(fileName).suffix().toLower().toLatin1();
    if (format == "jpeg")
        format = "jpg";
    if (!QImageWriter::supportedImageFormats().contains(format))
        format = "png";
    if (format == "png")
        return encodePng(image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(92);
    writer.write(image);
    return bytes;
}
