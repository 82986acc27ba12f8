// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/TrayDispatch.h"

#include <QtTest>

class TrayDispatchTest : public QObject
{
    Q_OBJECT
private slots:
    void codes_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("action");
        using A = TrayDispatch::Action;
        QTest::newRow("primary click")
            << int(QSystemTrayIcon::Trigger) << 1 << int(A::ToggleDrawingMode);
        QTest::newRow("secondary click") << int(QSystemTrayIcon::Context) << 3 << int(A::PopUpMenu);
        // The toolkit reports a second primary click soon after the first as a double click:
        // it is a click all the same, so that switching off and straight on again works.
        QTest::newRow("double click")
            << int(QSystemTrayIcon::DoubleClick) << 1 << int(A::ToggleDrawingMode);
        QTest::newRow("middle click") << int(QSystemTrayIcon::MiddleClick) << 0 << int(A::Nothing);
        QTest::newRow("unknown") << int(QSystemTrayIcon::Unknown) << 0 << int(A::Nothing);
    }

    void codes()
    {
        QFETCH(int, reason);
        QFETCH(int, code);
        QFETCH(int, action);
        QCOMPARE(TrayDispatch::codeFor(QSystemTrayIcon::ActivationReason(reason)), code);
        QCOMPARE(int(TrayDispatch::actionFor(code)), action);
    }

    void otherCodesDoNothing()
    {
        for (int code : { -1, 0, 2, 4, 5, 512, 1 << 20 })
            QCOMPARE(TrayDispatch::actionFor(code), TrayDispatch::Action::Nothing);
    }
};

QTEST_MAIN(TrayDispatchTest)
#include "test_tray_dispatch.moc"
