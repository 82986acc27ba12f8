// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Commands.h"
#include "app/Controller.h"
#include "app/DrawingMode.h"
#include "app/DrawingWindow.h"
#include "app/SingleInstance.h"
#include "app/ToggleRequest.h"
#include "capture/ScreenCapture.h"
#include "platform/Platform.h"
#include "region/RegionCapture.h"
#include "surface/Canvas.h"
#include "surface/PenMarker.h"
#include "surface/TextBox.h"
#include "surface/ToolRouter.h"
#include "tests/support/PenStrokes.h"
#include "toolwindow/ColourPicker.h"
#include "toolwindow/ToolStrip.h"
#include "toolwindow/ToolWindow.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QtTest>
#include <thread>

namespace {

class CountingBackend : public ImmediateBackend
{
public:
    CountingBackend(QImage picture, int *grabs) : m_picture(std::move(picture)), m_grabs(grabs) { }
    QString name() const override { return "test"; }
    ScreenPicture grab() override
    {
        ++*m_grabs;
        return m_picture.isNull() ? ScreenPicture::none("nothing")
                                  : ScreenPicture::fromImage(m_picture);
    }

private:
    QImage m_picture;
    int *m_grabs;
};

// A capture that keeps the user waiting, and looks at what the screen shows meanwhile.
class SlowBackend : public ImmediateBackend
{
public:
    explicit SlowBackend(QImage picture) : m_picture(std::move(picture)) { }
    QString name() const override { return "slow"; }
    ScreenPicture grab() override
    {
        noticeWaiting(true);
        if (onWaiting)
            onWaiting();
        return ScreenPicture::fromImage(m_picture);
    }
    std::function<void()> onWaiting;

private:
    QImage m_picture;
};

// A capture whose picture never comes (a desktop asking the user, who does not answer): it
// shows the notice and waits, with the user's input let through, until it is cancelled.
class UnansweredBackend : public CaptureBackend
{
public:
    QString name() const override { return "unanswered"; }
    void start() override
    {
        noticeWaiting(true);
        QTimer::singleShot(0, this, [this] { onWaiting(); });
    }
    void cancel() override
    {
        cancelled = true;
        emit finished(ScreenPicture::none("cancelled"));
    }
    std::function<void()> onWaiting;
    bool cancelled = false;
};

QImage desktop(QColor colour)
{
    QImage image(800, 800, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

} // namespace

// The windows as the switches and pen settings leave them, driven through their handlers.
class ControllerTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        grabs = 0;
        makeController(desktop(QColor(10, 90, 160)));
    }

    void cleanup() { controller.reset(); }

    void startsWithBothWindowsHidden()
    {
        QVERIFY(!drawing().isVisible());
        QVERIFY(!tool().isVisible());
        QCOMPARE(caption(), QStringLiteral("关闭写字"));
        QCOMPARE(drawing().geometry().topLeft(), QPoint(0, 0));
        QCOMPARE(drawing().drawingSurface().geometry(), QRect(0, 0, 800, 800));
        QCOMPARE(controller->trayIcon().toolTip(), QStringLiteral("Tavrin"));
        const QStringList items = [&] {
            QStringList texts;
            for (QAction *action : controller->trayMenu().actions())
                texts << (action->isSeparator() ? "-" : action->text());
            return texts;
        }();
        QCOMPARE(items, QStringList({ "显示窗体", "屏幕截图", "-", "退出" }));
    }

    // A window manager that minimises the drawing window (a minimise box, a "show the desktop"
    // key) switches drawing mode off; one tray click brings all of it back.
    void aMinimisedDrawingWindowSwitchesDrawingModeOff()
    {
        toggle();
        drawPenStroke(drawing().drawingSurface(), QPoint(50, 50), QPoint(150, 50));
        drawing().setWindowState(Qt::WindowMinimized);
        QTRY_VERIFY(!controller->drawingMode().state().isOnOrSwitching());
        QVERIFY(!drawing().isVisible() && !tool().isVisible());
        QCOMPARE(caption(), QStringLiteral("写字 "));
        toggle();
        QVERIFY(drawing().isVisible() && tool().isVisible() && controller->toolStrip().isVisible());
        QVERIFY(!drawing().isMinimized());
        // Kept, as a tray click keeps it.
        QVERIFY(shownAt(100, 50) != qRgb(10, 90, 160));
    }

    // A window manager may hide the tool windows alone while another program is active, as it
    // hides any program's palettes (KWin): drawing mode stays on, and the next switch-on shows
    // them again.
    void aToolWindowHiddenAloneLeavesDrawingModeOn_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("tool window") << "tool";
        QTest::newRow("tool strip") << "strip";
    }

    void aToolWindowHiddenAloneLeavesDrawingModeOn()
    {
        QFETCH(QString, window);
        toggle();
        QWidget &hidden
            = window == "tool" ? static_cast<QWidget &>(tool()) : controller->toolStrip();
        hidden.setWindowState(Qt::WindowMinimized);
        // Whatever would switch off would within this while (the state change is told queued).
        QVERIFY(!QTest::qWaitFor([&] { return !controller->drawingMode().state().isOn(); }, 300));
        QVERIFY(drawing().isVisible());
        toggle();
        toggle();
        QVERIFY(tool().isVisible() && controller->toolStrip().isVisible());
        QVERIFY(!hidden.isMinimized());
    }

    void trayToggleFreezesThenHidesKeepingStrokes()
    {
        dispatch(1);
        QVERIFY(drawing().isVisible());
        QVERIFY(tool().isVisible());
        QCOMPARE(caption(), QStringLiteral("关闭写字 "));
        QCOMPARE(grabs, 1);
        QCOMPARE(shownAt(100, 100), qRgb(10, 90, 160));
        drawPenStroke(drawing().drawingSurface(), QPoint(50, 50), QPoint(150, 50));

        dispatch(1);
        QVERIFY(!drawing().isVisible());
        QVERIFY(!tool().isVisible());
        QCOMPARE(caption(), QStringLiteral("写字 "));
        QCOMPARE(shownAt(100, 50), qRgb(0, 0, 0));
    }

    // Acted on once the menu has had its answer: a panel that draws the menu closes it then.
    void menuItemShowsLikeAClick()
    {
        controller->trayMenu().actions().at(0)->trigger();
        QVERIFY(!drawing().isVisible());
        QTRY_VERIFY(drawing().isVisible());
        controller->trayMenu().actions().at(0)->trigger();
        QTRY_VERIFY(!drawing().isVisible());
    }

    void otherTrayCodesDoNothing()
    {
        for (int code : { 0, 2, 4, 7 })
            controller->dispatchTrayEvent(code);
        QVERIFY(!drawing().isVisible());
        QCOMPARE(grabs, 0);
    }

    void switchButtonAndCloseBoxHideAndClear_data()
    {
        QTest::addColumn<bool>("useCloseBox");
        QTest::newRow("button") << false;
        QTest::newRow("close box") << true;
    }

    void switchButtonAndCloseBoxHideAndClear()
    {
        QFETCH(bool, useCloseBox);
        toggle();
        drawPenStroke(drawing().drawingSurface(), QPoint(50, 50), QPoint(150, 50));
        if (useCloseBox)
            QVERIFY(!tool().close());
        else
            tool().findChild<QPushButton *>("按钮2")->click();
        QVERIFY(!drawing().isVisible());
        QVERIFY(!tool().isVisible());
        QCOMPARE(caption(), QStringLiteral("写字"));
        QCOMPARE(shownAt(100, 50), qRgb(10, 90, 160));
        // The next switch-on shows a fresh picture with nothing drawn.
        makeController(desktop(QColor(200, 30, 30)));
        toggle();
        QCOMPARE(shownAt(100, 50), qRgb(200, 30, 30));
    }

    void exactCaptionShowsTheDrawingAgainWithoutANewPicture()
    {
        // A visible tool window whose caption is exactly "写字" (left by a switch during a save).
        toggle();
        tool().findChild<QPushButton *>("按钮2")->click();
        tool().show();
        QCOMPARE(grabs, 1);
        tool().findChild<QPushButton *>("按钮2")->click();
        QVERIFY(drawing().isVisible());
        QCOMPARE(caption(), QStringLiteral("关闭写字 "));
        QCOMPARE(grabs, 1);
    }

    void trayOffCaptionStillSwitchesOffFromTheButton()
    {
        toggle();
        toggle();
        QCOMPARE(caption(), QStringLiteral("写字 "));
        tool().show();
        tool().findChild<QPushButton *>("按钮2")->click();
        QCOMPARE(caption(), QStringLiteral("写字"));
        QVERIFY(!tool().isVisible());
    }

    void switchOnWithoutAPictureStillShowsBothWindows()
    {
        makeController(QImage());
        controller->drawingMode().switchOn();
        QTRY_VERIFY(!controller->drawingMode().busy());
        QVERIFY(drawing().isVisible());
        QVERIFY(tool().isVisible());
        QVERIFY(!drawing().drawingSurface().hasBackgroundPicture());
        QCOMPARE(shownAt(10, 10), qRgb(255, 255, 255));
    }

    // One pen: the slider, the keys and the colour button set it, and the drawing surface draws
    // with it.
    void penSettingsReachTheSurfaces()
    {
        tool().findChild<QSlider *>("滑块条1")->setValue(30);
        QCOMPARE(drawing().drawingSurface().penWidth(), 30);
        controller->commands().choosePenColour(2);
        const QColor chosen = CommandActions::penColours().at(2);
        QCOMPARE(drawing().drawingSurface().penColour(), chosen);
        QCOMPARE(drawing().drawingSurface().textColour(), chosen);
        QCOMPARE(tool().findChild<ColourPicker *>("颜色选择")->colour(), chosen);
        controller->commands().changePenWidth(-1);
        QCOMPARE(tool().findChild<QSlider *>("滑块条1")->value(), 29);
        QCOMPARE(drawing().drawingSurface().penWidth(), 29);
    }

    // A width chosen while a stroke is drawn is the next stroke's; the slider shows it. Widths are
    // measured on the pixels the strokes leave.
    void aWidthChangedDuringOrBetweenStrokesIsTheNextStrokes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("change"); // "+", "-" or "wheel" (Ctrl+wheel up)
        QTest::addColumn<bool>("duringStroke");
        const QList<QPair<const char *, ToolKind>> tools { { "pen", ToolKind::Pen },
            { "highlighter", ToolKind::Highlighter }, { "nib", ToolKind::Nib } };
        for (const auto &[name, kind] : tools)
            for (const char *change : { "+", "-", "wheel" })
                for (const bool during : { true, false })
                    QTest::addRow(
                        "%s, %s, %s", name, change, during ? "during a stroke" : "between strokes")
                        << int(kind) << QString(change) << during;
    }

    void aWidthChangedDuringOrBetweenStrokesIsTheNextStrokes()
    {
        QFETCH(int, kind);
        QFETCH(QString, change);
        QFETCH(bool, duringStroke);
        toggle();
        controller->toolRouter().setTool(ToolKind(kind));
        Canvas &surface = drawing().drawingSurface();
        const auto changeWidth = [&] {
            if (change == "wheel")
                controller->commands().turnWheel(1, Qt::ControlModifier, QPointF(400, 400));
            else
                controller->commands().changePenWidth(change == "+" ? 3 : -3);
        };
        // The first stroke, at y = 100; the width changes during it or after it.
        QTest::mousePress(&surface, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(&surface, QPoint(110, 100));
        if (duringStroke)
            changeWidth();
        QTest::mouseMove(&surface, QPoint(400, 100));
        QTest::mouseRelease(&surface, Qt::LeftButton, {}, QPoint(400, 100));
        if (!duringStroke)
            changeWidth();
        const int shown = tool().findChild<QSlider *>("滑块条1")->value();
        QCOMPARE(shown, change == "-" ? 2 : change == "+" ? 8 : 6);
        // The next stroke, at y = 300, and one drawn afresh at the shown width, at y = 500.
        drawStroke(surface, 300);
        controller->penSettings().setWidth(shown);
        drawStroke(surface, 500);
        const double next = thickness(250, 300), fresh = thickness(250, 500);
        const double first = thickness(250, 100);
        QVERIFY2(qAbs(next - fresh) <= fresh * 0.02,
            qPrintable(QStringLiteral("%1 %2").arg(next).arg(fresh)));
        QVERIFY2(qAbs(next - first) >= first * 0.1,
            qPrintable(QStringLiteral("%1 %2").arg(next).arg(first)));
    }

    void theSwitchOffWipeIsUndoneAfterSwitchingOnAgain()
    {
        toggle();
        drawPenStroke(drawing().drawingSurface(), QPoint(50, 50), QPoint(150, 50));
        tool().findChild<QPushButton *>("按钮2")->click();
        toggle();
        QCOMPARE(shownAt(100, 50), qRgb(10, 90, 160));
        controller->actions().undo->trigger();
        QCOMPARE(shownAt(100, 50), qRgb(0, 0, 0));
    }

    void undoWhileTheButtonIsDownEndsTheStrokeFirst()
    {
        toggle();
        Canvas &surface = drawing().drawingSurface();
        // An earlier step: the key's action acts only when there is something to undo.
        drawStroke(surface, 300);
        QTest::mousePress(&surface, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseMove(&surface, QPoint(110, 100));
        QTest::mouseMove(&surface, QPoint(200, 100));
        QCOMPARE(shownAt(150, 100), qRgb(0, 0, 0));
        controller->actions().undo->trigger();
        QCOMPARE(shownAt(150, 100), qRgb(10, 90, 160));
        // The rest of the drag draws nothing: that stroke has ended.
        QTest::mouseMove(&surface, QPoint(300, 100));
        QTest::mouseRelease(&surface, Qt::LeftButton, {}, QPoint(300, 100));
        QCOMPARE(shownAt(250, 100), qRgb(10, 90, 160));
        controller->actions().redo->trigger();
        QCOMPARE(shownAt(150, 100), qRgb(0, 0, 0));
        QCOMPARE(shownAt(150, 300), qRgb(0, 0, 0));
    }

    void theSurfaceMenuOffersUndoAndRedoWithTheirKeys()
    {
        const QList<QAction *> actions = controller->surfaceMenu().actions();
        QVERIFY(actions.size() > 2);
        QCOMPARE(actions[0]->text(), QStringLiteral("撤销"));
        QCOMPARE(actions[0]->shortcut(), QKeySequence("Ctrl+Z"));
        QCOMPARE(actions[1]->text(), QStringLiteral("重做"));
        QCOMPARE(actions[1]->shortcuts(),
            (QList<QKeySequence> { QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z") }));
        QVERIFY(!actions[0]->isEnabled());
        QVERIFY(!actions[1]->isEnabled());
        toggle();
        drawPenStroke(drawing().drawingSurface(), QPoint(50, 50), QPoint(150, 50));
        QVERIFY(actions[0]->isEnabled());
        actions[0]->trigger();
        QVERIFY(!actions[0]->isEnabled());
        QVERIFY(actions[1]->isEnabled());
    }

    // The program ends by destroying the controller: with any tool chosen, and with text typed.
    void endsWithAnyToolChosen_data()
    {
        QTest::addColumn<int>("tool");
        QTest::addColumn<bool>("typing");
        for (const ToolDescription &info : toolCatalogue())
            QTest::newRow(qPrintable(info.name)) << int(info.kind) << false;
        QTest::newRow("text box open with text") << int(ToolKind::Text) << true;
    }

    void endsWithAnyToolChosen()
    {
        QFETCH(int, tool);
        QFETCH(bool, typing);
        toggle();
        controller->toolRouter().setTool(ToolKind(tool));
        Canvas &surface = drawing().drawingSurface();
        QTest::mousePress(&surface, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseRelease(&surface, Qt::LeftButton, {}, QPoint(100, 100));
        if (typing) {
            auto *box = surface.findChild<TextBox *>(QStringLiteral("编辑框"));
            QVERIFY(box && box->isVisible());
            QTest::keyClicks(box, "left open");
        }
        controller.reset();
    }

    void aSlowCaptureShowsTheWhitePageWithANoticeAtOnce()
    {
        controller.reset();
        auto slow = std::make_unique<SlowBackend>(desktop(QColor(10, 90, 160)));
        bool seen = false;
        slow->onWaiting = [&] {
            seen = true;
            QVERIFY(drawing().isVisible());
            auto *notice = drawing().findChild<QLabel *>(QStringLiteral("等待截图"));
            QVERIFY(notice && notice->isVisible());
            QVERIFY(notice->text().contains(QStringLiteral("请选择“允许”。按 Esc 取消")));
            QCOMPARE(shownAt(5, 5), qRgb(255, 255, 255));
        };
        std::vector<std::unique_ptr<CaptureBackend>> chain;
        chain.push_back(std::move(slow));
        QTemporaryDir noLibrary;
        controller = std::make_unique<Controller>(*platform,
            std::make_unique<ScreenCapture>(std::move(chain)),
            std::make_unique<RegionCapture>(noLibrary.path()));
        toggle();
        QVERIFY(seen);
        QVERIFY(drawing().isVisible() && tool().isVisible());
        QVERIFY(!drawing().findChild<QLabel *>(QStringLiteral("等待截图"))->isVisible());
        QCOMPARE(shownAt(5, 5), qRgb(10, 90, 160));
    }

    // While the notice waits for a desktop that asks the user, clicks and keys act on nothing
    // but Esc, which switches drawing mode off and gives up the picture without a word.
    void escWhileWaitingForThePictureGivesItUp()
    {
        controller.reset();
        auto unanswered = std::make_unique<UnansweredBackend>();
        UnansweredBackend &backend = *unanswered;
        backend.onWaiting = [&] {
            Canvas &surface = drawing().drawingSurface();
            drawStroke(surface, 300);
            QTest::keyClick(&drawing(), Qt::Key_W);
            QTest::keyClick(&drawing(), Qt::Key_Escape);
        };
        std::vector<std::unique_ptr<CaptureBackend>> chain;
        chain.push_back(std::move(unanswered));
        QTemporaryDir noLibrary;
        controller = std::make_unique<Controller>(*platform,
            std::make_unique<ScreenCapture>(std::move(chain)),
            std::make_unique<RegionCapture>(noLibrary.path()));
        toggle();
        QVERIFY(backend.cancelled);
        QVERIFY(!drawing().isVisible() && !tool().isVisible());
        QVERIFY(drawing().drawingSurface().document().items().empty());
        QVERIFY(!drawing().drawingSurface().document().canUndo());
        QTest::qWait(50);
        QVERIFY(!visibleWindow("QMessageBox"));
    }

    // Drawing mode switched off while a question is open (the save's file, the colour dialog, a
    // message, the region to select): once it is answered, nothing of drawing mode is left on
    // screen; and the next switch-on shows all of it again.
    void aSwitchOffDuringAQuestionLeavesNothingShown_data()
    {
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("way");
        for (const char *question : { "save", "colour", "message", "region" })
            for (const char *way : { "tray", "second start", "Esc" })
                QTest::addRow("%s, %s", question, way) << QString(question) << QString(way);
    }

    void aSwitchOffDuringAQuestionLeavesNothingShown()
    {
        QFETCH(QString, question);
        QFETCH(QString, way);
        QTemporaryDir folder;
        SingleInstance instance(folder.filePath(QStringLiteral("socket")));
        QVERIFY(instance.listen());
        connect(&instance, &SingleInstance::requested, controller.get(), &Controller::request);
        toggle();
        QVERIFY(tool().isVisible());

        std::thread secondStart;
        bool switchedOff = false;
        const bool answered = whileAsking(question, [&](QWidget *open) {
            if (!switchedOff) {
                switchedOff = true;
                if (way == "tray")
                    toggle();
                else if (way == "Esc")
                    controller->actions().switchOff->trigger();
                else
                    secondStart = std::thread([path = folder.filePath(QStringLiteral("socket"))] {
                        ToggleRequest::send(path, 10000);
                    });
                return false;
            }
            // Answered once the switch-off has been taken.
            if (controller->drawingMode().state().isOnOrSwitching())
                return false;
            answer(question, open);
            return true;
        });
        if (secondStart.joinable())
            secondStart.join();
        QVERIFY(answered);
        QVERIFY(!drawing().isVisible());
        QVERIFY(!tool().isVisible());
        QVERIFY(!controller->toolStrip().isVisible());
        QVERIFY(!drawing().penMarker().isVisible());
        toggle();
        QVERIFY(drawing().isVisible() && tool().isVisible() && controller->toolStrip().isVisible());
    }

    // The windows stay as they were when nothing switches drawing mode during the question; a
    // save's question hides the tool windows only while it is open.
    void aQuestionAnsweredLeavesDrawingModeAsItWas_data()
    {
        QTest::addColumn<QString>("question");
        for (const char *question : { "save", "colour", "message", "region" })
            QTest::newRow(question) << QString(question);
    }

    void aQuestionAnsweredLeavesDrawingModeAsItWas()
    {
        QFETCH(QString, question);
        toggle();
        bool toolsShownMeanwhile = true;
        const bool answered = whileAsking(question, [&](QWidget *open) {
            toolsShownMeanwhile = tool().isVisible();
            answer(question, open);
            return true;
        });
        QVERIFY(answered);
        QCOMPARE(toolsShownMeanwhile, question != "save");
        QVERIFY(drawing().isVisible() && tool().isVisible() && controller->toolStrip().isVisible());
    }

private:
    // Asks the question; while it is open, `step` is given its window every 20 ms until it says
    // it has answered. Whether it did.
    bool whileAsking(const QString &question, const std::function<bool(QWidget *)> &step)
    {
        bool answered = false;
        QTimer answering;
        answering.setInterval(20);
        connect(&answering, &QTimer::timeout, this, [&] {
            if (QWidget *open = openQuestion(question); open && !answered)
                answered = step(open);
        });
        answering.start();
        ask(question);
        return answered;
    }

    // Opens the question, and returns once it is answered.
    void ask(const QString &question)
    {
        if (question == "save" || question == "message") {
            controller->actions().save->trigger();
        } else if (question == "region") {
            controller->commands().captureRegionFor(drawing());
        } else {
            // The colour button's palette, then its way to any other colour.
            QTimer::singleShot(0, this, [] {
                auto *palette = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                QVERIFY(palette);
                for (QAction *action : palette->actions())
                    if (action->text() == QStringLiteral("其他颜色…"))
                        action->trigger();
                palette->close();
            });
            QTest::mouseClick(
                tool().findChild<QWidget *>(QStringLiteral("颜色选择")), Qt::LeftButton);
        }
    }

    static QWidget *visibleWindow(const char *className)
    {
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible() && window->inherits(className))
                return window;
        return nullptr;
    }

    // The question's window, once it is open. A message comes after a save that failed: the
    // save's question is answered with a name in a folder that is not there.
    QWidget *openQuestion(const QString &question)
    {
        if (question == "message") {
            if (auto *files = qobject_cast<QFileDialog *>(visibleWindow("QFileDialog"))) {
                files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                    ->setText(QStringLiteral("/nonexistent-folder/picture.png"));
                static_cast<QDialog *>(files)->accept();
                return nullptr;
            }
            return visibleWindow("QMessageBox");
        }
        if (question == "save")
            return visibleWindow("QFileDialog");
        if (question == "colour")
            return visibleWindow("QColorDialog");
        return visibleWindow("RegionOverlay");
    }

    static void answer(const QString &question, QWidget *open)
    {
        if (question == "region")
            QTest::keyClick(open, Qt::Key_Escape);
        else
            qobject_cast<QDialog *>(open)->reject();
    }

    void drawStroke(Canvas &surface, int y)
    {
        QTest::mousePress(&surface, Qt::LeftButton, {}, QPoint(100, y));
        QTest::mouseMove(&surface, QPoint(110, y));
        QTest::mouseMove(&surface, QPoint(400, y));
        QTest::mouseRelease(&surface, Qt::LeftButton, {}, QPoint(400, y));
    }

    // How far the column around y differs from the picture, summed: a stroke's thickness, with
    // its antialiased edges counted by how much they cover.
    double thickness(int x, int y)
    {
        const QImage shown = drawing().drawingSurface().shownImage(QRect(x, y - 60, 1, 121));
        const QRgb picture = qRgb(10, 90, 160);
        double sum = 0;
        for (int row = 0; row < shown.height(); ++row) {
            const QRgb pixel = shown.pixel(0, row);
            sum += qAbs(qRed(pixel) - qRed(picture)) + qAbs(qGreen(pixel) - qGreen(picture))
                + qAbs(qBlue(pixel) - qBlue(picture));
        }
        return sum;
    }

    void makeController(const QImage &picture)
    {
        controller.reset();
        std::vector<std::unique_ptr<CaptureBackend>> chain;
        chain.push_back(std::make_unique<CountingBackend>(picture, &grabs));
        QTemporaryDir noLibrary;
        controller = std::make_unique<Controller>(*platform,
            std::make_unique<ScreenCapture>(std::move(chain)),
            std::make_unique<RegionCapture>(noLibrary.path()));
    }
    // Switches drawing mode as a tray click does, and waits for the picture it takes.
    void toggle()
    {
        controller->trayToggle();
        QTRY_VERIFY(!controller->drawingMode().busy());
    }
    void dispatch(int code)
    {
        controller->dispatchTrayEvent(code);
        QTRY_VERIFY(!controller->drawingMode().busy());
    }
    DrawingWindow &drawing() { return controller->drawingWindow(); }
    ToolWindow &tool() { return controller->toolWindow(); }
    QString caption() { return tool().findChild<QPushButton *>("按钮2")->text(); }
    QRgb shownAt(int x, int y)
    {
        return drawing().drawingSurface().shownImage(QRect(x, y, 1, 1)).pixel(0, 0);
    }

    int grabs = 0;
    std::unique_ptr<Platform> platform = Platform::make(Session::Other);
    std::unique_ptr<Controller> controller;
};

QTEST_MAIN(ControllerTest)
#include "test_controller.moc"
