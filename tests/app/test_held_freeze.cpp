// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FreezeTrace.h"
#include "app/HeldFreeze.h"

#include <QKeyEvent>
#include <QPainter>
#include <QtTest>

namespace {

// What the window system was asked: where the pixels were shown, and when they were read.
struct Asked
{
    std::vector<unsigned long> shownIn, stoppedIn;
    int reads = 0, resumes = 0;
};

class FakeHeldScreen : public HeldScreen
{
public:
    FakeHeldScreen(Asked &asked, bool shows = true) : m_asked(asked), m_shows(shows) { }
    ScreenPicture read() const override
    {
        ++m_asked.reads;
        QImage pixels(8, 8, QImage::Format_RGB32);
        pixels.fill(Qt::darkCyan);
        return ScreenPicture::fromImage(pixels);
    }
    bool showIn(unsigned long window) const override
    {
        m_asked.shownIn.push_back(window);
        return m_shows;
    }
    void stopShowingIn(unsigned long window) const override { m_asked.stoppedIn.push_back(window); }
    void resume() const override { ++m_asked.resumes; }

private:
    Asked &m_asked;
    bool m_shows;
};

// A window that counts its paints and the keys it gets, and what was read before each.
class CountingWindow : public QWidget
{
public:
    explicit CountingWindow(const int &reads) : m_reads(reads) { resize(120, 80); }
    int paints = 0, readsAtFirstPaint = -1, readsAtKey = -1;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (paints++ == 0)
            readsAtFirstPaint = m_reads;
        QPainter(this).fillRect(rect(), Qt::white);
    }
    void keyPressEvent(QKeyEvent *) override { readsAtKey = m_reads; }

private:
    const int &m_reads;
};

} // namespace

class HeldFreezeTest : public QObject
{
    Q_OBJECT
private slots:
    // The drawing window paints only once the pixels are there, and they are read once the tool
    // window has painted and the drawing window shows the held picture.
    void theDrawingWindowWaitsForThePixels()
    {
        Asked asked;
        FreezeTrace trace;
        CountingWindow drawing(asked.reads), tool(asked.reads), strip(asked.reads);
        QList<ScreenPicture> delivered;
        HeldFreeze held(drawing, trace, [&](const ScreenPicture &p) { delivered << p; });
        held.begin(ScreenPicture::held(std::make_shared<FakeHeldScreen>(asked)), { &tool, &strip });
        QCOMPARE(asked.shownIn, std::vector<unsigned long> { drawing.winId() });
        drawing.show();
        tool.show();
        QTest::qWait(50);
        // One tool window still to paint: the pixels wait for it too.
        QCOMPARE(asked.reads, 0);
        strip.show();
        QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 1, 5000);
        QVERIFY(!delivered.first().image().isNull());
        QCOMPARE(asked.reads, 1);
        QCOMPARE(tool.readsAtFirstPaint, 0);
        QCOMPARE(strip.readsAtFirstPaint, 0);
        QTRY_VERIFY_WITH_TIMEOUT(drawing.paints > 0, 5000);
        QCOMPARE(drawing.readsAtFirstPaint, 1);
        QCOMPARE(asked.stoppedIn, std::vector<unsigned long> { drawing.winId() });
        QVERIFY(!held.waiting());
        // Nothing waits any more: a second completion reads nothing.
        held.complete();
        QCOMPARE(asked.reads, 1);
    }

    // A key while the pixels are not read yet finds them read.
    void inputFindsThePixelsRead()
    {
        Asked asked;
        FreezeTrace trace;
        CountingWindow drawing(asked.reads);
        int delivered = 0;
        HeldFreeze held(drawing, trace, [&](const ScreenPicture &) { ++delivered; });
        held.begin(ScreenPicture::held(std::make_shared<FakeHeldScreen>(asked)), {});
        QKeyEvent key(QEvent::KeyPress, Qt::Key_R, Qt::NoModifier, QStringLiteral("r"));
        QCoreApplication::sendEvent(&drawing, &key);
        QCOMPARE(drawing.readsAtKey, 1);
        QCOMPARE(delivered, 1);
        QVERIFY(!held.waiting());
    }

    // A window that cannot show the held pixels (a deeper, translucent one) paints them at once.
    void aWindowThatCannotShowThePixelsPaintsThem()
    {
        Asked asked;
        FreezeTrace trace;
        CountingWindow drawing(asked.reads);
        int delivered = 0;
        HeldFreeze held(drawing, trace, [&](const ScreenPicture &) { ++delivered; });
        held.begin(ScreenPicture::held(std::make_shared<FakeHeldScreen>(asked, false)), {});
        QCOMPARE(delivered, 1);
        QVERIFY(!held.waiting());
        drawing.show();
        QTRY_VERIFY_WITH_TIMEOUT(drawing.paints > 0, 5000);
        QCOMPARE(drawing.readsAtFirstPaint, 1);
    }

    // Windows that never show do not keep the pixels from being read.
    void windowsThatNeverShowDoNotHoldThePixelsBack()
    {
        Asked asked;
        FreezeTrace trace;
        CountingWindow drawing(asked.reads), tool(asked.reads);
        int delivered = 0;
        HeldFreeze held(drawing, trace, [&](const ScreenPicture &) { ++delivered; });
        held.begin(ScreenPicture::held(std::make_shared<FakeHeldScreen>(asked)), { &tool });
        QVERIFY(held.waiting());
        QTRY_COMPARE_WITH_TIMEOUT(delivered, 1, 5000);
        QCOMPARE(drawing.paints, 0);
    }
};

QTEST_MAIN(HeldFreezeTest)
#include "test_held_freeze.moc"
