#pragma once

#include "CaptureBackend.h"

#include <QElapsedTimer>
#include <QSize>
#include <memory>

class PortalResponses;
class QDBusConnection;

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
    explicit PortalScreenshot(int answerTimeoutMs = 25000, QSize screen = QSize());
    ~PortalScreenshot() override;

    // A portal still silent after this long gets a notice on screen (see setWaitNotice), and the
    // rest of the wait lets the user's way out through (the grab may be cancelled); once the
    // notice is gone again, the portal is given this long to show the desktop without it.
    // Portals answer within about a second (1.25 s measured at most, on KDE): past two, the
    // desktop is asking the user, or something is stuck.
    static constexpr int noticeAfterMs = 2000;
    static constexpr int noticeGoneMs = 150;

    QString name() const override { return QStringLiteral("desktop portal screenshot"); }
    ScreenPicture grab() override;
    void cancel() override;

    // Reads the portal's picture file without following a link or waiting on anything but a
    // regular file of this user, then removes it.
    static ScreenPicture readAnswerFile(const QString &path, QSize screen);

private:
    // One request and its answer; `noticeShown` (when given) says whether a notice went up.
    ScreenPicture ask(QDBusConnection &bus, bool *noticeShown);
    // Whether the answer came within the time limit (counted from `asked`) and was not cancelled.
    bool waitForAnswer(bool *noticeShown, const QElapsedTimer &asked);
    static void closeRequest(QDBusConnection &bus, const QString &path);

    int m_timeoutMs;
    QSize m_screen;
    int m_requests = 0;
    bool m_cancelled = false;
    std::unique_ptr<PortalResponses> m_responses;
};
