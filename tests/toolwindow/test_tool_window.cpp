// SPDX-License-Identifier: GPL-3.0-or-later
#include "surface/PenSettings.h"
#include "toolwindow/ColourPicker.h"
#include "toolwindow/ToolWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTranslator>
#include <QtTest>

namespace {

// The dark run across the preview's middle row: how wide the bar is, and where its middle lies.
QPair<int, int> previewBar(ToolWindow &window)
{
    // grab() renders the widget even while its window is hidden, so callers need not show the
    // window first.
    const QImage strip = window.findChild<QWidget *>(QStringLiteral("画板1"))->grab().toImage();
    int dark = 0, first = -1;
    for (int x = 0; x < strip.width(); ++x) {
        // Dark pixels are counted across the whole row, which equals the bar's width only as long
        // as nothing else in that row is dark.
        if (qGray(strip.pixel(x, strip.height() / 2)) < 128) {
            ++dark;
            first = first < 0 ? x : first;
        }
    }
    // Five dark pixels from x = 41 give a width of 5 and a middle of 41 + 2 = 43. Without a dark
    // pixel the result is (0, -1).
    return { dark, first + dark / 2 };
}

// Position and size are rounded one by one, not the right and bottom edges: at 1.5, (13, 14, 62,
// 14) becomes (20, 21, 93, 21).
QRect scaled(const QRect &rect, qreal scale)
{
    return QRect(qRound(rect.x() * scale), qRound(rect.y() * scale), qRound(rect.width() * scale),
        qRound(rect.height() * scale));
}

// The fonts the window was drawn for: a Linux desktop's defaults. Windows' (and Wine's) need a
// little more room for the Chinese captions, and the window grows by that.
bool designedFonts()
{
#ifdef Q_OS_WIN
    return false;
#else
    return true;
#endif
}

} // namespace

// Each test builds its own owner, pen and window, so no state passes between them except what is
// set on the application itself, such as its font.
class ToolWindowTest : public QObject
{
    Q_OBJECT
private slots:
    // Geometries are at scale 1 and relative to the parent named in the second column. An empty
    // parent name stands for the window itself, which has no object name.
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parentName");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::newRow("分组框1") << "分组框1"
                                 << "" << QRect(2, 4, 84, 48) << "画笔粗细";
        QTest::newRow("preview") << "画板1"
                                 << "分组框1" << QRect(6, 16, 68, 10) << "";
        QTest::newRow("滑块条1") << "滑块条1"
                                 << "分组框1" << QRect(10, 28, 68, 16) << "";
        QTest::newRow("分组框2") << "分组框2"
                                 << "" << QRect(90, 4, 84, 48) << "画笔颜色";
        QTest::newRow("颜色选择") << "颜色选择"
                                  << "分组框2" << QRect(13, 14, 62, 14) << "";
        QTest::newRow("透明标签1") << "透明标签1"
                                   << "分组框2" << QRect(6, 32, 72, 12) << "屏幕截图";
        QTest::newRow("分组框5") << "分组框5"
                                 << "" << QRect(178, 4, 84, 44) << "特    效";
        QTest::newRow("按钮10") << "按钮10"
                                << "分组框5" << QRect(5, 16, 72, 19) << "反  象";
        QTest::newRow("按钮3") << "按钮3"
                               << "" << QRect(2, 54, 84, 23) << "保存写字图片";
        QTest::newRow("按钮1") << "按钮1"
                               << "" << QRect(90, 54, 84, 23) << "清空重写";
        // Its caption is the drawing-mode switch's to set (checked with the controller).
        QTest::newRow("按钮2") << "按钮2"
                               << "" << QRect(178, 54, 84, 23) << "";
    }

    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QString, parentName);
        QFETCH(QRect, geometry);
        QFETCH(QString, caption);
        // Owner and pen are declared before the window so that they outlive it. The window is
        // destroyed first and leaves its owner's list of children; in the opposite order the owner
        // would delete an object that lives on the stack.
        QWidget owner;
        PenSettings pen;
        ToolWindow window(pen, &owner);
        auto *control = window.findChild<QWidget *>(name);
        QVERIFY(control);
        QCOMPARE(control->parentWidget()->objectName(), parentName);
        // As designed, larger by the window's scale where the system's font needs more room
        // for the captions than the design's.
        QCOMPARE(control->geometry(), scaled(geometry, window.scale()));
        // Stays empty for a control of none of these kinds, such as the slider, and so matches the
        // rows with an empty caption.
        QString text;
        if (auto *box = qobject_cast<QGroupBox *>(control))
            text = box->title();
        else if (auto *button = qobject_cast<QAbstractButton *>(control))
            text = button->text();
        else if (auto *label = qobject_cast<QLabel *>(control))
            text = label->text();
        QCOMPARE(text, caption);
    }

    // A larger font, in Chinese or in English: no caption is cut and no group's title runs into
    // its first control; the window grows with it. At the default font nothing moves.
    void captionsKeepTheirRoomAtLargerFonts_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("english");
        // Three sizes in two languages make six rows. %g prints 9.0 as 9, which gives "9 pt" and
        // "9 pt, English".
        for (const double points : { 9.0, 11.0, 14.0 }) {
            QTest::addRow("%g pt", points) << points << false;
            QTest::addRow("%g pt, English", points) << points << true;
        }
    }

    void captionsKeepTheirRoomAtLargerFonts()
    {
        QFETCH(double, points);
        QFETCH(bool, english);
        const QFont designed = QApplication::font();
        QFont larger = designed;
        larger.setPointSizeF(points);
        // Font and translator have to be in place before the window is built, as its captions and
        // scale are settled from them.
        QApplication::setFont(larger);
        QTranslator translator;
        if (english) {
            QVERIFY(translator.load(QStringLiteral("tavrin_en"), QStringLiteral(":/i18n")));
            QCoreApplication::installTranslator(&translator);
        }
        QWidget owner;
        PenSettings pen;
        ToolWindow window(pen, &owner);
        // The window does not set this caption itself, so it is set here, while the translator is
        // still installed. The trailing space is part of the source text that the translation is
        // looked up by.
        window.setSwitchCaption(QCoreApplication::translate("DrawingModeState", "关闭写字 "));
        QCoreApplication::removeTranslator(&translator);
        // Put back before the checks below, because a failed check returns from the method at once
        // and would leave the large font to the tests that follow.
        QApplication::setFont(designed);

        // Measured with the larger font kept in the local variable; the application's own font is
        // the old one again by now.
        const QFontMetrics metrics(larger);
        // Captions that do not fit are collected, so that one failure names them all instead of
        // stopping at the first.
        QStringList cut;
        for (const QPushButton *button : window.findChildren<QPushButton *>()) {
            // The text has to leave at least 4 pixels of the button's width free.
            if (metrics.horizontalAdvance(button->text()) > button->width() - 4
                || metrics.height() > button->height())
                cut << button->text();
        }
        for (const QGroupBox *box : window.findChildren<QGroupBox *>()) {
            // Only direct children count, since y() is relative to the parent and so is the room
            // the title has above the control. The tightest case in the design is the colour
            // button at y = 14: a font 15 pixels high would run into it at scale 1.
            for (const QWidget *control : box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (control->y() < metrics.height())
                    cut << box->title() + " / " + control->objectName();
            if (metrics.horizontalAdvance(box->title()) > box->width() - 8)
                cut << box->title();
        }
        const auto *caption = window.findChild<QLabel *>(QStringLiteral("透明标签1"));
        // The label is only 12 pixels high in the design, so the height above the baseline is
        // compared and not the full line height.
        if (metrics.horizontalAdvance(caption->text()) > caption->width()
            || metrics.ascent() > caption->height())
            cut << caption->text();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(" | ")));
        // Every control inside the window.
        for (const QWidget *control : window.findChildren<QWidget *>())
            QVERIFY(QRect(QPoint(), window.size())
                        .contains(QRect(control->mapTo(&window, QPoint()), control->size())));
        // The exact size holds only where the design's own fonts are in use. English captions at 9
        // points may need more room, so for them only the fit is checked.
        if (points == 9.0 && !english && designedFonts()) {
            QCOMPARE(window.scale(), 1.0);
            QCOMPARE(window.size(), QSize(267, 87));
        } else if (points > 9.0) {
            QVERIFY(window.scale() > 1.0);
            // outerSize is the unscaled size, the same for every window; outerSizeNow() follows
            // this window's scale.
            QVERIFY(window.outerSizeNow().width() > ToolWindow::outerSize.width());
        }
    }

    void controlsInGroupBoxesArePlacedFromTheBoxCorner()
    {
        QWidget owner;
        PenSettings pen;
        ToolWindow window(pen, &owner);
        auto at = [&](const char *name) {
            QWidget *control = window.findChild<QWidget *>(QString::fromUtf8(name));
            return control->mapTo(&window, QPoint(0, 0));
        };
        // Each box and each control in it at its own scaled place.
        const auto s = [&](int v) { return qRound(v * window.scale()); };
        // At scale 1 this is (178 + 5, 4 + 16) = (183, 20).
        QCOMPARE(at("按钮10"), QPoint(s(178) + s(5), s(4) + s(16)));
        // Box and control are rounded separately before adding. At 1.1 the y is 4 + 15 = 19, while
        // rounding 18 * 1.1 = 19.8 in one go would give 20.
        QCOMPARE(at("颜色选择"), QPoint(s(90) + s(13), s(4) + s(14)));
    }

    void startsHiddenAtTenTenOwnedByItsOwner()
    {
        QWidget owner;
        PenSettings pen;
        ToolWindow window(pen, &owner);
        QVERIFY(!window.isVisible());
        QCOMPARE(window.pos(), QPoint(10, 10));
        QCOMPARE(window.parentWidget(), &owner);
        // A widget with a parent is normally drawn inside it; this one has to be a top-level
        // window and still belong to its owner.
        QVERIFY(window.isWindow());
        QCOMPARE(window.windowTitle(), QStringLiteral("Tavrin"));
    }

    // Nothing sets a width here, so the 5 is what an untouched PenSettings and a new window start
    // with, and slider and preview must already agree on it.
    void sliderAndPreviewStartAsLoaded()
    {
        QWidget owner;
        PenSettings pen;
        ToolWindow window(pen, &owner);
        auto *slider = window.findChild<QSlider *>(QStringLiteral("滑块条1"));
        QCOMPARE(slider->minimum(), 1);
        QCOMPARE(slider->maximum(), 30);
        QCOMPARE(slider->value(), 5);
        QCOMPARE(slider->pageStep(), 5);
        QCOMPARE(slider->singleStep(), 1);
        // The preview shows the width the next stroke has from the start.
        QCOMPARE(previewBar(window).first, 5);
    }

    // The slider sets the pen's width; a width set elsewhere (a key, the wheel) moves the slider.
    // Either way the preview bar is as wide as the pen, near x = 44, in black.
    void sliderPenWidthAndPreviewFollowEachOther_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("bySlider");
        // The two ends of the slider's range and a value between them. None is the starting width
        // of 5, so each row needs a real change to pass.
        for (const int width : { 1, 17, 30 }) {
            QTest::addRow("%d by the slider", width) << width << true;
            QTest::addRow("%d by the pen", width) << width << false;
        }
    }

    void sliderPenWidthAndPreviewFollowEachOther()
    {
        QFETCH(int, width);
        QFETCH(bool, bySlider);
        QWidget owner;
        PenSettings pen;
        ToolWindow window(pen, &owner);
        auto *slider = window.findChild<QSlider *>(QStringLiteral("滑块条1"));
        // Whichever side is changed, the same checks follow, so each row proves one direction of
        // the link.
        if (bySlider)
            slider->setValue(width);
        else
            pen.setWidth(width);
        QCOMPARE(pen.width(), width);
        QCOMPARE(slider->value(), width);
        const auto [dark, middle] = previewBar(window);
        // One pixel of tolerance for the width, as the bar's edges may fall between pixels.
        QVERIFY2(qAbs(dark - width) <= 1, qPrintable(QString::number(dark)));
        // Accepts a middle from 41 to 45. A bar 17 wide that starts at x = 36 gives 36 + 8 = 44.
        QVERIFY2(qAbs(middle - 43) <= 2, qPrintable(QString::number(middle)));
    }

    void closeBoxIsRefusedAndReported()
    {
        QWidget owner;
        PenSettings pen;
        ToolWindow window(pen, &owner);
        window.show();
        QSignalSpy requests(&window, &ToolWindow::closeRequested);
        // close() returns false when the widget ignores its close event, so this checks the
        // refusal, and the spy checks that the request was still passed on.
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        QCOMPARE(requests.size(), 1);
    }

    void buttonsAndLabelReportClicks()
    {
        QWidget owner;
        PenSettings pen;
        ToolWindow window(pen, &owner);
        window.show();
        QSignalSpy save(&window, &ToolWindow::saveClicked),
            clear(&window, &ToolWindow::clearClicked), invert(&window, &ToolWindow::invertClicked),
            toggle(&window, &ToolWindow::switchClicked),
            label(&window, &ToolWindow::screenshotLabelPressed);
        // The object names are UTF-8 literals, so they are converted explicitly before the lookup.
        const auto click = [&](const char *name) {
            QTest::mouseClick(window.findChild<QWidget *>(QString::fromUtf8(name)), Qt::LeftButton);
        };
        click("按钮3");
        click("按钮1");
        click("按钮10");
        click("按钮2");
        // The right button goes first and is counted at once; after the left press a total of 1
        // could not tell which of the two was reported.
        QTest::mousePress(
            window.findChild<QWidget *>(QStringLiteral("透明标签1")), Qt::RightButton);
        QCOMPARE(label.size(), 0);
        // A press without a release has to be enough: the label reports when the button goes down,
        // not on a full click.
        QTest::mousePress(window.findChild<QWidget *>(QStringLiteral("透明标签1")), Qt::LeftButton);
        // Exactly one signal each also shows that no button sets off another one's action.
        QCOMPARE(save.size(), 1);
        QCOMPARE(clear.size(), 1);
        QCOMPARE(invert.size(), 1);
        QCOMPARE(toggle.size(), 1);
        QCOMPARE(label.size(), 1);
    }

    void colourPickerOffersAPaletteAndReportsTheChoice()
    {
        QWidget owner;
        PenSettings pen;
        ToolWindow window(pen, &owner);
        window.show();
        auto *picker = window.findChild<ColourPicker *>(QStringLiteral("颜色选择"));
        QCOMPARE(picker->colour(), QColor(Qt::black));
        QSignalSpy chosen(&pen, &PenSettings::colourChanged);
        // Queued before the click because the choice has to be made while mouseClick is still
        // running: the signal is counted right after it returns. The timer fires from the event
        // loop that runs while the palette is open.
        QTimer::singleShot(0, this, [] {
            auto *palette = qobject_cast<QWidget *>(QApplication::activePopupWidget());
            // A failed check in here returns only from the lambda; the test is marked as failed,
            // but the outer method goes on.
            QVERIFY(palette);
            const auto swatches = palette->findChildren<QAbstractButton *>();
            QCOMPARE(swatches.size(), ColourPicker::paletteColours().size());
            // Relies on the swatches being created in the order of paletteColours(), since the
            // checks below expect the colour with the same index.
            swatches.at(4)->click();
        });
        QTest::mouseClick(picker, Qt::LeftButton);
        QCOMPARE(chosen.size(), 1);
        // The first argument of the first emission, which the spy holds as a QVariant.
        QCOMPARE(chosen.at(0).at(0).value<QColor>(), ColourPicker::paletteColours().at(4));
        QCOMPARE(picker->colour(), ColourPicker::paletteColours().at(4));
        // A colour chosen elsewhere (a key) shows on the button.
        pen.setColour(QColor(1, 2, 3));
        // The button follows the pen and not just its own palette, so a colour outside the palette
        // has to show as well.
        QCOMPARE(picker->colour(), QColor(1, 2, 3));
    }
};

QTEST_MAIN(ToolWindowTest)
#include "test_tool_window.moc"
