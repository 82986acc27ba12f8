// SPDX-License-Identifier: GPL-3.0-or-later
#include "DrawingModeFixture.h"
#include "ExternalPrograms.h"
#include "StripLook.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <unistd.h>

namespace {

// The slides: plain pages of these colours, none of them near the pen's ink.
const QList<QColor> pages { QColor(40, 90, 160), QColor(160, 90, 40), QColor(60, 150, 60) };

// Where the pages are looked at and clicked: away from the ink, the tool window, the strip and
// the first hint at the bottom.
const QList<QPoint> pagePoints { { 1100, 600 }, { 200, 500 }, { 1100, 200 }, { 640, 250 } };
const QPoint clickPoint(1050, 500);

// The pen's colour 4, light: a compositor's dim of the ink shows on it (it would not on black).
const QRgb ink = qRgb(250, 210, 0);

// The ink exactly as drawn, in the middle of the stroke.
bool inkAt(const QImage &screen, int x, int y)
{
    return screen.pixel(x, y) == ink;
}

bool near(QRgb shown, const QColor &wanted)
{
    return qAbs(qRed(shown) - wanted.red()) <= 2 && qAbs(qGreen(shown) - wanted.green()) <= 2
        && qAbs(qBlue(shown) - wanted.blue()) <= 2;
}

// The page as bright as it is at every point looked at: no shadow nor dim over it.
bool showsPage(const QImage &screen, int page)
{
    return std::all_of(pagePoints.begin(), pagePoints.end(),
        [&](const QPoint &point) { return near(screen.pixel(point), pages.at(page)); });
}

// A slide show as LibreOffice opens it: a flat presentation file of one plain slide a page, of
// the screen's proportions.
QString writeSlides(const QString &folder)
{
    QString styles, slides;
    for (int i = 0; i < pages.size(); ++i) {
        styles += QStringLiteral(
            "<style:style style:name=\"dp%1\" style:family=\"drawing-page\">"
            "<style:drawing-page-properties draw:fill=\"solid\" draw:fill-color=\"%2\" "
            "presentation:background-visible=\"true\"/></style:style>")
                      .arg(i)
                      .arg(pages.at(i).name());
        slides += QStringLiteral("<draw:page draw:name=\"p%1\" draw:style-name=\"dp%1\" "
                                 "draw:master-page-name=\"Default\"/>")
                      .arg(i);
    }
    const QString document = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
        "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
        "xmlns:presentation=\"urn:oasis:names:tc:opendocument:xmlns:presentation:1.0\" "
        "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
        "office:version=\"1.2\" "
        "office:mimetype=\"application/vnd.oasis.opendocument.presentation\">"
        "<office:automatic-styles><style:page-layout style:name=\"PM1\">"
        "<style:page-layout-properties fo:margin-top=\"0cm\" fo:margin-bottom=\"0cm\" "
        "fo:margin-left=\"0cm\" fo:margin-right=\"0cm\" fo:page-width=\"28cm\" "
        "fo:page-height=\"17.5cm\" style:print-orientation=\"landscape\"/>"
        "</style:page-layout>%1</office:automatic-styles>"
        "<office:master-styles><style:master-page style:name=\"Default\" "
        "style:page-layout-name=\"PM1\"/></office:master-styles>"
        "<office:body><office:presentation>%2</office:presentation></office:body>"
        "</office:document>\n")
                                 .arg(styles, slides);
    const QString path = folder + "/slides.fodp";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(document.toUtf8()) < 0)
        return {};
    return path;
}

// The same pages as a web page that a browser shows in kiosk mode: Right, space, PageDown or a
// click for the next.
QString writeWebPage(const QString &folder)
{
    QStringList colours;
    for (const QColor &page : pages)
        colours << "'" + page.name() + "'";
    const QString page = QStringLiteral(
        "<!doctype html><html><head><meta charset=\"utf-8\"><style>html, body { margin: 0; "
        "height: 100%; }</style></head><body><script>\n"
        "const pages = [%1]; let at = 0;\n"
        "const show = () => { document.body.style.background = pages[at]; };\n"
        "const next = () => { at = Math.min(at + 1, pages.length - 1); show(); };\n"
        "document.addEventListener('keydown', (e) => { if (['ArrowRight', ' ', 'PageDown']"
        ".includes(e.key)) next(); });\n"
        "document.addEventListener('click', next);\n"
        "show();\n"
        "</script></body></html>\n")
                             .arg(colours.join(", "));
    const QString path = folder + "/slides.html";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(page.toUtf8()) < 0)
        return {};
    return path;
}

// The same pages as pictures of the screen's size, for a player's playlist.
QStringList writePictures(const QString &folder, QSize size)
{
    QStringList paths;
    for (int i = 0; i < pages.size(); ++i) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(pages.at(i));
        const QString path = folder + QStringLiteral("/page%1.png").arg(i);
        if (!picture.save(path))
            return {};
        paths << path;
    }
    return paths;
}

// The same pages as a PDF, for a document viewer's presentation mode.
QString writePdf(const QString &folder)
{
    const QString path = folder + "/slides.pdf";
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QSizeF(280, 175), QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF());
    QPainter painter(&writer);
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        painter.fillRect(QRect(0, 0, writer.width(), writer.height()), pages.at(i));
    }
    return painter.end() ? path : QString();
}

} // namespace

// Drawing over real presentation programs' full-screen shows, as a presenter does, on the
// desktop TAVRIN_E2E_DESKTOP names: switched on by the program's key over the show, ink drawn
// live, input let through; the show's key and a click turn its pages while the ink, the tool
// window and the strip stay above it, at the page's full brightness; the key switches off and
// the next freeze holds the page as it is.
class PresentingTest : public DrawingModeFixture
{
    Q_OBJECT
public:
    PresentingTest() : DrawingModeFixture(Setup { {}, false, true }) { }

private slots:
    void drawingOverAShow_data()
    {
        QTest::addColumn<QString>("program");
        // The key that shows the next page, and whether a click does.
        QTest::addColumn<QString>("next");
        QTest::addColumn<bool>("clickTurns");
        QTest::newRow("LibreOffice Impress") << "soffice" << "Right" << true;
        QTest::newRow("Evince") << "evince" << "Right" << true;
        QTest::newRow("Chromium") << "chromium" << "Right" << true;
        // A player's full-screen window, its pages a playlist of pictures; a click only raises
        // it.
        QTest::newRow("mpv") << "mpv" << "Return" << false;
    }

    void drawingOverAShow()
    {
        QFETCH(QString, program);
        QFETCH(QString, next);
        QFETCH(bool, clickTurns);
        QVERIFY(startShow(program));
        const auto onPage = [&](int page) { return showsPage(session->grabScreen(), page); };
        QVERIFY(waitUntil([&] { return onPage(0); }, 90000));

        session->xdotool({ "key", "super+alt+d" });
        QVERIFY(tavrin->waitForDrawingMode(true));
        QVERIFY(waitUntil([&] { return onPage(0); }));
        session->xdotool({ "key", "4" });
        const QImage tools = settledToolWindow(*session, *tavrin);
        QVERIFY(!tools.isNull());
        const QImage frozenStrip = shownStrip(*session, *tavrin);
        QVERIFY(!frozenStrip.isNull());
        QVERIFY(pressAndWaitForStrip(*session, *tavrin, "f", frozenStrip, true));
        const QImage liveStrip = stripLook(*session, *tavrin);
        tavrin->drag({ { 400, 400 }, { 402, 400 }, { 600, 400 }, { 750, 400 }, { 800, 400 } });
        QVERIFY(waitUntil([&] { return inkAt(session->grabScreen(), 600, 400); }));
        QVERIFY(pressAndWaitForStrip(*session, *tavrin, "m", liveStrip, true));
        QVERIFY(waitUntil([&] { return session->activeWindow() == m_show; }));
        QVERIFY(onPage(0));

        const auto allAbove = [&] {
            const QImage screen = session->grabScreen();
            const auto window = tavrin->toolWindow();
            return inkAt(screen, 600, 400) && window && screen.copy(window->geometry) == tools
                && !stripLook(*session, *tavrin).isNull();
        };
        session->xdotool({ "key", next });
        QVERIFY(waitUntil([&] { return onPage(1); }));
        QVERIFY(allAbove());
        session->xdotool({ "mousemove", QString::number(clickPoint.x()),
            QString::number(clickPoint.y()), "click", "1" });
        const int shown = clickTurns ? 2 : 1;
        QVERIFY(waitUntil([&] { return onPage(shown); }));
        QVERIFY(!waitUntil([&] { return !allAbove() || !onPage(shown); }, 1000));
        QCOMPARE(session->activeWindow(), m_show);

        session->xdotool({ "key", "super+alt+d" });
        QVERIFY(tavrin->waitForDrawingMode(false));
        QVERIFY(waitUntil([&] { return session->activeWindow() == m_show && onPage(shown); }));
        // Frozen again over the show: the page as bright as it is.
        session->xdotool({ "key", "super+alt+d" });
        QVERIFY(tavrin->waitForDrawingMode(true));
        QVERIFY(waitUntil([&] { return onPage(shown); }));
        session->xdotool({ "key", "Escape" });
        QVERIFY(tavrin->waitForDrawingMode(false));
        QVERIFY(waitUntil([&] { return session->activeWindow() == m_show; }));
    }

    void init()
    {
        QVERIFY(m_folder.isValid());
        if (!session->hostsStatusNotifiers()) {
            QVERIFY(startProgram());
            return;
        }
        // The panel shows the program's icon once it is running.
        QVERIFY(session->waitForStillPanels());
        const QImage before = session->grabScreen();
        tavrin = std::make_unique<TavrinProcess>(*session, false);
        QVERIFY(session->statusNotifierIcon(before).has_value());
    }

    void cleanup()
    {
        tavrin.reset();
        endShow();
    }

private:
    // Starts the program's full-screen show and waits until it has the keyboard.
    bool startShow(const QString &program)
    {
        const QString folder = m_folder.path();
        QStringList arguments;
        if (program == "soffice")
            arguments << "-env:UserInstallation=file://" + folder + "/profile"
                      << "--norestore"
                      << "--nologo"
                      << "--show" << writeSlides(folder);
        else if (program == "chromium") {
            arguments << "--kiosk"
                      << "--no-first-run"
                      << "--noerrdialogs"
                      << "--user-data-dir=" + folder + "/browser";
            // The browser refuses to run as root inside its own sandbox.
            if (::geteuid() == 0)
                arguments << "--no-sandbox";
            arguments << "file://" + writeWebPage(folder);
        } else if (program == "mpv")
            arguments << "--fs"
                      << "--image-display-duration=inf"
                      << writePictures(folder, session->screenSize());
        else
            arguments << "--presentation" << writePdf(folder);
        QProcessEnvironment environment = session->environment();
        environment.insert("HOME", folder);
        m_viewer.setProcessEnvironment(environment);
        // A group of its own: the program's helpers end with it.
        m_viewer.setChildProcessModifier([] { ::setsid(); });
        m_viewer.start(ExternalPrograms::require(program), arguments);
        const auto shown = session->activateWhenShown(
            [&](const X11Session::Window &window) {
                return window.className.compare(program, Qt::CaseInsensitive) == 0
                    && session->windowStates(window.id).contains("FULLSCREEN");
            },
            90000);
        m_show = shown ? shown->id : 0;
        return shown.has_value();
    }

    void endShow()
    {
        if (m_viewer.state() == QProcess::NotRunning)
            return;
        const qint64 group = m_viewer.processId();
        ::kill(-pid_t(group), SIGTERM);
        if (!m_viewer.waitForFinished(10000)) {
            ::kill(-pid_t(group), SIGKILL);
            m_viewer.waitForFinished(5000);
        }
    }

    QTemporaryDir m_folder;
    QProcess m_viewer;
    unsigned long m_show = 0;
};

QTEST_MAIN(PresentingTest)
#include "test_presenting.moc"
