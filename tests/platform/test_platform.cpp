// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Platform.h"

#include <QtTest>

// What each desktop can do, as the platform decides it once at start-up, and the rules it is
// decided by.
class PlatformTest : public QObject
{
    Q_OBJECT
private slots:
    void eachDesktopSaysWhatItCanDo_data()
    {
        // Enums travel as int in these columns, which spares declaring them as meta types.
        QTest::addColumn<int>("session");
        QTest::addColumn<QString>("desktop");
        QTest::addColumn<QString>("swaySocket");
        QTest::addColumn<bool>("placesWindows");
        QTest::addColumn<bool>("shapesWindows");
        QTest::addColumn<int>("liveDesktop");
        QTest::addColumn<bool>("refusalIsAFailure");
        using Live = Platform::LiveDesktop;
        QTest::newRow("X11") << int(Session::X11) << "XFCE"
                             << "" << true << true << int(Live::BelowOwnWindow) << false;
        // The window abilities are those of the X11 row, while the refusal counts as a failure, as
        // in the KDE Plasma row.
        QTest::newRow("XWayland under KDE")
            << int(Session::XWaylandInWayland) << "KDE"
            << "" << true << true << int(Live::BelowOwnWindow) << true;
        QTest::newRow("KDE Plasma") << int(Session::Wayland) << "KDE"
                                    << "" << false << false << int(Live::ThroughItself) << true;
        // The socket alone is enough: the desktop name is empty here, and the next row reaches the
        // same answers by name with no socket.
        QTest::newRow("sway, by its socket") << int(Session::Wayland) << ""
                                             << "/run/user/1000/sway-ipc.sock" << false << false
                                             << int(Live::ThroughItselfNotFullScreen) << false;
        QTest::newRow("sway, by name")
            << int(Session::Wayland) << "sway"
            << "" << false << false << int(Live::ThroughItselfNotFullScreen) << false;
        // The name is a list separated by colons, and GNOME is found as its second entry.
        QTest::newRow("GNOME") << int(Session::Wayland) << "ubuntu:GNOME"
                               << "" << false << false << int(Live::None) << false;
        // The one row where placing and shaping windows part: a window can be put somewhere but
        // not given a shape.
        QTest::newRow("no desktop (offscreen, another system)")
            << int(Session::Other) << ""
            << "" << true << false << int(Live::BelowOwnWindow) << false;
    }

    void eachDesktopSaysWhatItCanDo()
    {
        QFETCH(int, session);
        QFETCH(QString, desktop);
        QFETCH(QString, swaySocket);
        QFETCH(bool, placesWindows);
        QFETCH(bool, shapesWindows);
        QFETCH(int, liveDesktop);
        QFETCH(bool, refusalIsAFailure);
#ifndef TAVRIN_HAVE_X11
        // The X11 rows describe what the X11 code can do, so without it they are skipped before a
        // platform is made.
        if (Session(session) == Session::X11 || Session(session) == Session::XWaylandInWayland)
            QSKIP("a build without X11");
#endif
        // Session, desktop name and socket all come from the row, so one run can go through every
        // desktop whatever it is started on.
        const auto platform = Platform::make(Session(session), desktop, swaySocket);
        QCOMPARE(platform->placesWindows(), placesWindows);
        QCOMPARE(platform->shapesWindows(), shapesWindows);
        // There is no column for this: input is expected to pass through exactly where windows can
        // be shaped.
        QCOMPARE(platform->letsInputThrough(), shapesWindows);
        QCOMPARE(int(platform->liveDesktop()), liveDesktop);
        QCOMPARE(platform->portalRefusalIsAFailure(), refusalIsAFailure);
    }

    // How the live desktop can show through the drawing window on a Wayland desktop.
    void waylandSeeThrough_data()
    {
        QTest::addColumn<QString>("currentDesktop");
        QTest::addColumn<QString>("swaySocket");
        QTest::addColumn<int>("seeThrough");
        const int fullScreen = int(WaylandSeeThrough::FullScreen);
        const int cover = int(WaylandSeeThrough::Cover);
        const int none = int(WaylandSeeThrough::None);
        QTest::newRow("sway by name") << "sway" << QString() << cover;
        // Entries are compared one by one and without regard to case: "wlroots:Sway" gives
        // "wlroots" and "Sway", and the second matches.
        QTest::newRow("sway among others") << "wlroots:Sway" << QString() << cover;
        QTest::newRow("sway by its socket") << QString() << "/run/user/1000/sway-ipc.sock" << cover;
        QTest::newRow("GNOME") << "GNOME" << QString() << none;
        QTest::newRow("GNOME as Ubuntu names it") << "ubuntu:GNOME" << QString() << none;
        QTest::newRow("KDE") << "KDE" << QString() << fullScreen;
        // An entry has to match as a whole. "swayish" and "GNOMEless" contain known names but
        // equal none, so the answer is the one for an unknown desktop.
        QTest::newRow("a name that only contains one")
            << "swayish:GNOMEless" << QString() << fullScreen;
        // Full screen is the default: with neither a name nor a socket there is nothing to speak
        // against it.
        QTest::newRow("nothing told") << QString() << QString() << fullScreen;
    }

    void waylandSeeThrough()
    {
        QFETCH(QString, currentDesktop);
        QFETCH(QString, swaySocket);
        QFETCH(int, seeThrough);
        // The leading :: is needed, since inside this slot the plain name means the slot itself,
        // which takes no arguments.
        QCOMPARE(int(::waylandSeeThrough(currentDesktop, swaySocket)), seeThrough);
    }

    // Only KDE's portal takes pictures without asking: its refusal is a failure of its own.
    void asksNobody_data()
    {
        QTest::addColumn<QString>("currentDesktop");
        QTest::addColumn<bool>("asks");
        QTest::newRow("KDE") << "KDE" << false;
        // As above, the list is split at the colon and case does not matter, while "KDEish" below
        // is no match.
        QTest::newRow("KDE among others") << "foo:kde" << false;
        QTest::newRow("GNOME") << "GNOME" << true;
        QTest::newRow("a name that only contains it") << "KDEish" << true;
        // A desktop that gives no name is taken for one that asks the user.
        QTest::newRow("nothing told") << QString() << true;
    }

    void asksNobody()
    {
        QFETCH(QString, currentDesktop);
        QFETCH(bool, asks);
        // The column says whether the desktop asks, the function whether it does not, so the
        // expected value is turned round.
        QCOMPARE(::asksNobody(currentDesktop), !asks);
    }
};

QTEST_MAIN(PlatformTest)
#include "test_platform.moc"
