// SPDX-License-Identifier: GPL-3.0-or-later
#include "saving/ImageEncoding.h"
#include "saving/PictureSaver.h"

#include <QSemaphore>
#include <QtTest>

namespace {

QImage picture()
{
    QImage image(64, 48, QImage::Format_RGB32);
    // The factors keep each channel within a byte: 63 * 4 is 252 and 47 * 5 is 235.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, 90));
    return image;
}

} // namespace

// A save encodes while the name is asked for: what it writes, and what a cancel or a failed
// encoding leaves.
class PictureSaverTest : public QObject
{
    Q_OBJECT
private slots:
    void anEncodingStillRunningAtOkWritesTheRightBytes()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("slow.png");
        // The name callback waits for encoderStarted, so the two callbacks must run on different
        // threads; run one after the other on a single thread with the name first, they would
        // block for good.
        QSemaphore encoderMayFinish, encoderStarted;
        PictureSaver saver(
            [&](QWidget *) -> std::optional<QString> {
                // The user answers while the encoder is still at work.
                encoderStarted.acquire();
                return path;
            },
            [&](const QImage &image, const QString &) {
                encoderStarted.release();
                encoderMayFinish.acquire();
                return encodePng(image);
            },
            PictureSaver::Encoding::Png);
        // The encoder is let go only once the save waits for it, with the event loop running.
        QTimer::singleShot(50, [&] { encoderMayFinish.release(); });
        QVERIFY(!saver.save(picture(), nullptr).has_value());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), encodePng(picture()));
        // QImage equality also compares the format, and the reader may choose another one than
        // RGB32.
        QCOMPARE(QImage(path).convertToFormat(QImage::Format_RGB32), picture());
    }

    void aCancelDuringTheEncodingWritesNothing()
    {
        QTemporaryDir folder;
        QSemaphore encoderMayFinish;
        PictureSaver saver([](QWidget *) { return std::optional<QString>(); },
            [&](const QImage &image, const QString &) {
                encoderMayFinish.acquire();
                return encodePng(image);
            },
            PictureSaver::Encoding::Png);
        QVERIFY(!saver.save(picture(), nullptr).has_value());
        // save() has already returned while the encoder was still held, so a cancel does not wait
        // for the encoding.
        encoderMayFinish.release();
        // The encoder uses the local semaphore by reference, so it has to end before this function
        // does.
        QThreadPool::globalInstance()->waitForDone();
        QVERIFY(QDir(folder.path()).isEmpty());
    }

    void aFailedEncodingReachesTheUser()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("broken.png");
        // An empty byte array is how an encoder reports failure; the name itself is valid, so only
        // the encoding can fail here.
        PictureSaver saver([&](QWidget *) { return std::optional<QString>(path); },
            [](const QImage &, const QString &) { return QByteArray(); },
            PictureSaver::Encoding::Png);
        const auto message = saver.save(picture(), nullptr);
        QVERIFY(message.has_value());
        QVERIFY(message->contains(QStringLiteral("无法编码")));
        QVERIFY(message->contains(QDir::toNativeSeparators(path)));
        QVERIFY(!QFileInfo::exists(path));
    }

    void theNameDecidesTheFormatWhereAsked()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("region.bmp");
        PictureSaver saver([&](QWidget *) { return std::optional<QString>(path); },
            [](const QImage &image, const QString &name) { return encodeForFileName(image, name); },
            PictureSaver::Encoding::ByExtension);
        QVERIFY(!saver.save(picture(), nullptr).has_value());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A BMP file starts with these two letters, so the extension and not a fixed PNG format
        // chose the encoder's output.
        QVERIFY(file.read(2) == "BM");
    }
};

QTEST_MAIN(PictureSaverTest)
#include "test_picture_saver.moc"
