// SPDX-License-Identifier: GPL-3.0-or-later
#include "PngEncoder.h"

#include <QThread>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace {

constexpr int bytesPerPixel = 3;
constexpr int averageFilter = 3;

// A run of rows compressed on its own: raw deflate that ends on a byte boundary (a sync flush,
// or the stream's end for the last band), so that the bands joined make one deflate stream.
struct Band
{
    int firstRow = 0;
    int rows = 0;
    bool last = false;
    QByteArray deflated;
    uLong adler = 1; // of the band's filtered bytes
    uLong length = 0;
    bool done = false;
};

void toRgb(const QImage &image, int y, uchar *out)
{
    const auto *pixels = reinterpret_cast<const QRgb *>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x, out += bytesPerPixel) {
        out[0] = uchar(qRed(pixels[x]));
        out[1] = uchar(qGreen(pixels[x]));
        out[2] = uchar(qBlue(pixels[x]));
    }
}

// One cheap filter suits screen pictures: flat areas become runs of zeros for zlib's run-length
// strategy, and photo-like ones are left to the Huffman codes.
void filterRow(const uchar *row, const uchar *above, int bytes, uchar *out)
{
    *out++ = averageFilter;
    for (int i = 0; i < bytes; ++i) {
        const int left = i >= bytesPerPixel ? row[i - bytesPerPixel] : 0;
        out[i] = uchar(row[i] - ((left + above[i]) >> 1));
    }
}

bool deflateInto(z_stream &stream, QByteArray &out, int flush)
{
    do {
        if (stream.avail_out == 0) {
            const qsizetype used = out.size();
            out.resize(used + std::max<qsizetype>(used / 2, 65536));
            stream.next_out = reinterpret_cast<Bytef *>(out.data()) + used;
            stream.avail_out = uInt(out.size() - used);
        }
        const int result = deflate(&stream, flush);
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
            return false;
    } while (stream.avail_in > 0 || stream.avail_out == 0);
    return true;
}

void compressBand(const QImage &image, Band &band)
{
    const int rowBytes = image.width() * bytesPerPixel;
    // The row above the band's first is filtered against too: the first row of all, against zeros.
    std::vector<uchar> above(size_t(rowBytes), 0);
    std::vector<uchar> current(static_cast<size_t>(rowBytes));
    std::vector<uchar> filtered(size_t(rowBytes) + 1);
    if (band.firstRow > 0)
        toRgb(image, band.firstRow - 1, above.data());
    z_stream stream {};
    if (deflateInit2(&stream, 1, Z_DEFLATED, -MAX_WBITS, 8, Z_RLE) != Z_OK)
        return;
    band.deflated.resize(qsizetype(deflateBound(&stream, uLong(band.rows) * (rowBytes + 1))) + 64);
    stream.next_out = reinterpret_cast<Bytef *>(band.deflated.data());
    stream.avail_out = uInt(band.deflated.size());
    bool ok = true;
    for (int i = 0; i < band.rows && ok; ++i) {
        toRgb(image, band.firstRow + i, current.data());
        filterRow(current.data(), above.data(), rowBytes, filtered.data());
        band.adler = adler32(band.adler, filtered.data(), uInt(filtered.size()));
        band.length += uLong(filtered.size());
        stream.next_in = filtered.data();
        stream.avail_in = uInt(filtered.size());
        const bool end = i + 1 == band.rows;
        ok = deflateInto(stream, band.deflated,
            !end            ? Z_NO_FLUSH
                : band.last ? Z_FINISH
                            : Z_SYNC_FLUSH);
        above.swap(current);
    }
    band.deflated.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    band.done = ok;
}

void appendBigEndian(QByteArray &out, quint32 value)
{
    const quint32 big = qToBigEndian(value);
    out.append(reinterpret_cast<const char *>(&big), sizeof big);
}

void appendChunk(QByteArray &file, const char type[4], const QByteArray &data)
{
    appendBigEndian(file, quint32(data.size()));
    const qsizetype start = file.size();
    file.append(type, 4);
    file.append(data);
    const auto *checked = reinterpret_cast<const Bytef *>(file.constData() + start);
    appendBigEndian(file, quint32(crc32(0, checked, uInt(file.size() - start))));
}

std::vector<Band> bandsFor(int height)
{
    // Bands of a few dozen rows at least: each band's start costs a little compression.
    const int cores = std::max(1, QThread::idealThreadCount());
    const int count = std::clamp(height / 64, 1, cores);
    std::vector<Band> bands(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        bands[size_t(i)].firstRow = height * i / count;
        bands[size_t(i)].rows = height * (i + 1) / count - bands[size_t(i)].firstRow;
    }
    bands.back().last = true;
    return bands;
}

} // namespace

QByteArray encodePng(const QImage &picture)
{
    if (picture.isNull())
        return {};
    const QImage image = picture.format() == QImage::Format_RGB32
        ? picture
        : picture.convertToFormat(QImage::Format_RGB32);
    std::vector<Band> bands = bandsFor(image.height());
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < bands.size(); ++i)
        helpers.emplace_back(compressBand, std::cref(image), std::ref(bands[i]));
    compressBand(image, bands[0]);
    for (std::thread &helper : helpers)
        helper.join();

    // The zlib stream: a header for a 32 KB window at the fastest level, the bands, the checksum.
    QByteArray idat("\x78\x01", 2);
    uLong adler = adler32(0, nullptr, 0);
    for (const Band &band : bands) {
        if (!band.done)
            return {};
        idat.append(band.deflated);
        adler = adler32_combine(adler, band.adler, z_off_t(band.length));
    }
    appendBigEndian(idat, quint32(adler));

    QByteArray header;
    appendBigEndian(header, quint32(image.width()));
    appendBigEndian(header, quint32(image.height()));
    header.append("\x08\x02\x00\x00\x00", 5); // 8-bit RGB, deflate, adaptive filters, no interlace
    QByteArray file("\x89PNG\r\n\x1a\n", 8);
    appendChunk(file, "IHDR", header);
    appendChunk(file, "IDAT", idat);
    appendChunk(file, "IEND", {});
    return file;
}
