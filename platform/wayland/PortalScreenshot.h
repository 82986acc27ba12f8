// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "capture/CaptureBackend.h"

#include <QSize>
#include <memory>

class PortalResponses;
class QDBusMessage;
class QTimer;

// Asks the desktop portal for a screenshot (org.freedesktop.portal.Screenshot, without asking the
// user interactively): the way to see the whole screen on Wayland, where no client may read
// others' windows. The portal answers with a file, which is read and then removed; a file that
// comes after the program stopped waiting, or a second one for the same request, is removed too.
class PortalScreenshot : public CaptureBackend
{
public:
    // The screen's size in device pixels decides how large a picture may be read; an empty size
    // is the size of the desktop the program runs on.
    // A portal started for the first time on a busy machine takes several seconds to answer; the
    // user sees the waiting page meanwhile and can switch drawing mode off. A desktop that asks
    // the user first keeps its question open for 25 s (xdg-desktop-portal 1.16 waits that long for
    // its dialog, then forgets the question and never answers): no answer comes after that.
    // A portal that asks the user nothing (KDE's) refuses now and then on its own, even right
    // after another request: with `refusalIsAFailure` it is asked once more then.
    static constexpr int answerTimeoutMs = 25000;
    PortalScreenshot(int timeoutMs, QSize screen, bool refusalIsAFailure = false);
    ~PortalScreenshot() override;

    // A portal still silent after this long gets a notice on screen (see setWaitNotice); once
    // the notice is gone again, the portal is given this long to show the desktop without it.
    // Portals answer within about a second (1.25 s measured at most, on KDE): past two, the
    // desktop is asking the user, or something is stuck.
    static constexpr int noticeAfterMs = 2000;
    static constexpr int noticeGoneMs = 150;

    QString name() const override { return QStringLiteral("desktop portal screenshot"); }
    void start() override;
    void cancel() override;

    // Reads the portal's picture file without following a link or waiting on anything but a
    // regular file of this user, then removes it.
    static ScreenPicture readAnswerFile(const QString &path, QSize screen);

private:
    // One request; `withNotice` puts the notice up if it is slow.
    void ask(bool withNotice);
    void replied(int request, const QDBusMessage &reply);
    void answered();
    void timedOut();
    void noticeDue();
    // The answer to this grab: after a notice, the desktop is asked once more without it.
    void gotPicture(const ScreenPicture &picture);
    void finish(const ScreenPicture &picture);
    void closeRequest();

    int m_timeoutMs;
    QSize m_screen;
    bool m_refusalIsAFailure;
    int m_requests = 0;
    bool m_busy = false;
    bool m_askedAgain = false; // after a refusal
    bool m_noticeShown = false;
    bool m_withoutNotice = false; // the second request, after the notice went
    ScreenPicture m_withNotice;
    QString m_awaitedPath;
    QTimer *m_timeout;
    QTimer *m_notice;
    QTimer *m_settle;
    std::unique_ptr<PortalResponses> m_responses;
};
