#include "capture/ScreenCapture.h"

#include <QtTest>

namespace {

class FixedBackend : public CaptureBackend
{
public:
    FixedBackend(QString name, ScreenPicture picture, int *calls)
        : m_name(std::move(name)), m_picture(std::move(picture)), m_calls(calls)
    { }
    QString name() const override { return m_name; }
    ScreenPicture grab() override
    {
        ++*m_calls;
        return m_picture;
    }

private:
    QString m_name;
    ScreenPicture m_picture;
    int *m_calls;
};

QImage sample()
{
    QImage image(16, 9, QImage::Format_RGB32);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 16; ++x)
            image.setPixel(x, y, qRgb(x * 16, y * 28, 200));
    return image;
}

} // namespace

class ScreenCaptureTest : public QObject
{
    Q_OBJECT
private slots:
    void theFirstBackendThatCapturesWins()
    {
        int firstCalls = 0, secondCalls = 0, thirdCalls = 0;
        std::vector<std::unique_ptr<CaptureBackend>> chain;
        chain.push_back(
            std::make_unique<FixedBackend>("fast", ScreenPicture::none("no shm"), &firstCalls));
        chain.push_back(std::make_unique<FixedBackend>(
            "generic", ScreenPicture::fromImage(sample()), &secondCalls));
        chain.push_back(std::make_unique<FixedBackend>(
            "spare", ScreenPicture::fromImage(QImage()), &thirdCalls));
        ScreenCapture capture(std::move(chain));
        const ScreenPicture picture = capture.takeSnapshot();
        QCOMPARE(picture.image(), sample());
        QCOMPARE(firstCalls, 1);
        QCOMPARE(secondCalls, 1);
        QCOMPARE(thirdCalls, 0);
    }

    void whenAllFailTheResultSaysWhy()
    {
        int calls = 0;
        std::vector<std::unique_ptr<CaptureBackend>> chain;
        chain.push_back(
            std::make_unique<FixedBackend>("fast", ScreenPicture::none("no shm"), &calls));
        chain.push_back(
            std::make_unique<FixedBackend>("generic", ScreenPicture::none("no screen"), &calls));
        const ScreenPicture picture = ScreenCapture(std::move(chain)).takeSnapshot();
        QVERIFY(picture.isEmpty());
        QVERIFY(picture.bytes().isEmpty());
        QVERIFY(picture.whyEmpty().contains("fast: no shm"));
        QVERIFY(picture.whyEmpty().contains("generic: no screen"));
        QVERIFY(!ScreenCapture({}).takeSnapshot().whyEmpty().isEmpty());
    }

    void platformChainEndsWithTheToolkitsGrab()
    {
        const auto names = ScreenCapture::forPlatform().backendNames();
        QVERIFY(!names.empty());
        QCOMPARE(names.back(), QStringLiteral("Qt screen grab"));
    }

    void bytesAreAPngOfThePicture()
    {
        const ScreenPicture picture = ScreenPicture::fromImage(sample());
        const QByteArray bytes = picture.bytes();
        QVERIFY(bytes.startsWith("\x89PNG\r\n\x1a\n"));
        QCOMPARE(QImage::fromData(bytes, "PNG").convertToFormat(QImage::Format_RGB32), sample());
        const ScreenPicture reread = ScreenPicture::fromBytes(bytes);
        QCOMPARE(reread.bytes(), bytes);
        QCOMPARE(reread.image().convertToFormat(QImage::Format_RGB32), sample());
    }

    void bytesThatAreNoPictureGiveAnEmptyOne()
    {
        QVERIFY(ScreenPicture::fromBytes("not a picture").isEmpty());
        QVERIFY(ScreenPicture().isEmpty());
    }
};

QTEST_MAIN(ScreenCaptureTest)
#include "test_screen_capture.moc"
