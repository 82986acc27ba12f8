#pragma once

#include "CaptureBackend.h"

// Asks the desktop portal for a screenshot (org.freedesktop.portal.Screenshot, without asking the
// user interactively): the way to see the whole screen on Wayland, where no client may read
// others' windows. The portal answers with a file, which is read and then removed.
class PortalScreenshot : public CaptureBackend
{
public:
    explicit PortalScreenshot(int answerTimeoutMs = 5000) : m_timeoutMs(answerTimeoutMs) { }

    QString name() const override { return QStringLiteral("desktop portal screenshot"); }
    ScreenPicture grab() override;

private:
    int m_timeoutMs;
    int m_requests = 0;
};
