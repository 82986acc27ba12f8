#include "surface/Canvas.h"
#include "toolwindow/ColourPicker.h"
#include "toolwindow/ToolWindow.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QtTest>

class ToolWindowTest : public QObject
{
    Q_OBJECT
private slots:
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
        QWidget owner;
        ToolWindow window(&owner);
        auto *control = window.findChild<QWidget *>(name);
        QVERIFY(control);
        QCOMPARE(control->parentWidget()->objectName(), parentName);
        QCOMPARE(control->geometry(), geometry);
        QString text;
        if (auto *box = qobject_cast<QGroupBox *>(control))
            text = box->title();
        else if (auto *button = qobject_cast<QAbstractButton *>(control))
            text = button->text();
        else if (auto *label = qobject_cast<QLabel *>(control))
            text = label->text();
        QCOMPARE(text, caption);
    }

    void controlsInGroupBoxesArePlacedFromTheBoxCorner()
    {
        QWidget owner;
        ToolWindow window(&owner);
        auto at = [&](const char *name) {
            QWidget *control = window.findChild<QWidget *>(QString::fromUtf8(name));
            return control->mapTo(&window, QPoint(0, 0));
        };
        QCOMPARE(at("按钮10"), QPoint(183, 20));
        QCOMPARE(at("颜色选择"), QPoint(103, 18));
    }

    void startsHiddenAtTenTenOwnedByItsOwner()
    {
        QWidget owner;
        ToolWindow window(&owner);
        QVERIFY(!window.isVisible());
        QCOMPARE(window.pos(), QPoint(10, 10));
        QCOMPARE(window.parentWidget(), &owner);
        QVERIFY(window.isWindow());
        QCOMPARE(window.windowTitle(), QStringLiteral("Tavrin"));
    }

    void sliderAndPreviewStartAsLoaded()
    {
        QWidget owner;
        ToolWindow window(&owner);
        auto *slider = window.findChild<QSlider *>(QStringLiteral("滑块条1"));
        QCOMPARE(slider->minimum(), 1);
        QCOMPARE(slider->maximum(), 30);
        QCOMPARE(slider->value(), 5);
        QCOMPARE(slider->pageStep(), 5);
        QCOMPARE(slider->singleStep(), 1);
        QCOMPARE(window.previewStrip().penWidth(), 0);
        QCOMPARE(window.previewStrip().penColour(), QColor(Qt::black));
        QSignalSpy widths(&window, &ToolWindow::penWidthChanged);
        slider->setValue(30);
        QCOMPARE(widths.size(), 1);
        QCOMPARE(widths.at(0).at(0).toInt(), 30);
    }

    void closeBoxIsRefusedAndReported()
    {
        QWidget owner;
        ToolWindow window(&owner);
        window.show();
        QSignalSpy requests(&window, &ToolWindow::closeRequested);
        QVERIFY(!window.close());
        QVERIFY(window.isVisible());
        QCOMPARE(requests.size(), 1);
    }

    void buttonsAndLabelReportClicks()
    {
        QWidget owner;
        ToolWindow window(&owner);
        window.show();
        QSignalSpy save(&window, &ToolWindow::saveClicked),
            clear(&window, &ToolWindow::clearClicked), invert(&window, &ToolWindow::invertClicked),
            toggle(&window, &ToolWindow::switchClicked),
            label(&window, &ToolWindow::screenshotLabelPressed);
        const auto click = [&](const char *name) {
            QTest::mouseClick(window.findChild<QWidget *>(QString::fromUtf8(name)), Qt::LeftButton);
        };
        click("按钮3");
        click("按钮1");
        click("按钮10");
        click("按钮2");
        QTest::mousePress(
            window.findChild<QWidget *>(QStringLiteral("透明标签1")), Qt::RightButton);
        QCOMPARE(label.size(), 0);
        QTest::mousePress(window.findChild<QWidget *>(QStringLiteral("透明标签1")), Qt::LeftButton);
        QCOMPARE(save.size(), 1);
        QCOMPARE(clear.size(), 1);
        QCOMPARE(invert.size(), 1);
        QCOMPARE(toggle.size(), 1);
        QCOMPARE(label.size(), 1);
    }

    void colourPickerOffersAPaletteAndReportsTheChoice()
    {
        QWidget owner;
        ToolWindow window(&owner);
        window.show();
        auto *picker = window.findChild<ColourPicker *>(QStringLiteral("颜色选择"));
        QCOMPARE(picker->colour(), QColor(Qt::black));
        QSignalSpy chosen(&window, &ToolWindow::colourChanged);
        QTimer::singleShot(0, this, [] {
            auto *palette = qobject_cast<QWidget *>(QApplication::activePopupWidget());
            QVERIFY(palette);
            const auto swatches = palette->findChildren<QAbstractButton *>();
            QCOMPARE(swatches.size(), ColourPicker::paletteColours().size());
            swatches.at(4)->click();
        });
        QTest::mouseClick(picker, Qt::LeftButton);
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).value<QColor>(), ColourPicker::paletteColours().at(4));
        QCOMPARE(picker->colour(), ColourPicker::paletteColours().at(4));
    }
};

QTEST_MAIN(ToolWindowTest)
#include "test_tool_window.moc"
