// SPDX-License-Identifier: GPL-3.0-or-later
#include "saving/PngEncoder.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// Pictures whose rows differ from their neighbours (noise) and repeat them (flat areas), so
// that both the filter's arithmetic and the long runs across band boundaries are exercised.
QImage picture(QSize size, QImage::Format format, quint32 seed)
{
    QImage image(size, format);
    QRandomGenerator random(seed);
    for (int y = 0; y < size.height(); ++y) {
        // Writing whole QRgb values is valid only for formats of 32 bits a pixel, which both
        // formats used below are.
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Rows alternate in groups of seven: 0 to 6 are noise, 7 to 13 flat, 14 to 20 noise again.
        // The forced alpha of 255 keeps the noise valid as premultiplied colour.
        for (int x = 0; x < size.width(); ++x)
            row[x] = (y / 7) % 2 ? qRgba(40, 90, 200, 255) : random.generate() | 0xff000000u;
    }
    return image;
}

} // namespace

// Encodes pictures of several sizes and formats and reads them back with Qt's own PNG reader, so
// the encoder is checked against an independent decoder.
class PngEncoderTest : public QObject
{
    Q_OBJECT
private slots:
    void decodesToTheSamePixels_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("format");
        QTest::newRow("one pixel") << QSize(1, 1) << int(QImage::Format_RGB32);
        QTest::newRow("narrower than a pixel's left neighbour")
            << QSize(2, 3) << int(QImage::Format_RGB32);
        QTest::newRow("one band") << QSize(50, 63) << int(QImage::Format_RGB32);
        QTest::newRow("bands of uneven height") << QSize(333, 257) << int(QImage::Format_RGB32);
        QTest::newRow("a tall strip") << QSize(1, 1000) << int(QImage::Format_RGB32);
        QTest::newRow("a screen") << QSize(1920, 1080) << int(QImage::Format_RGB32);
        // The format has an alpha channel but the pixels are all opaque; the file must still come
        // out without one.
        QTest::newRow("with alpha") << QSize(120, 130) << int(QImage::Format_ARGB32_Premultiplied);
    }
    void decodesToTheSamePixels()
    {
        QFETCH(QSize, size);
        QFETCH(int, format);
        // The fixed seed makes the noise the same on each run, so a failure can be repeated.
        const QImage original = picture(size, QImage::Format(format), 7);
        const QByteArray file = encodePng(original);
        QImage decoded;
        QVERIFY(decoded.loadFromData(file, "PNG"));
        QCOMPARE(decoded.size(), size);
        QVERIFY(!decoded.hasAlphaChannel());
        // Both sides go to one format first, because pictures of different formats never compare
        // equal.
        QCOMPARE(decoded.convertToFormat(QImage::Format_RGB32),
            original.convertToFormat(QImage::Format_RGB32));
    }

    void nullPictureGivesNoFile() { QVERIFY(encodePng(QImage()).isEmpty()); }
};

QTEST_MAIN(PngEncoderTest)
#include "test_png_encoder.moc"
