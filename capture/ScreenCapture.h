#pragma once

#include "CaptureBackend.h"
#include "common/Session.h"

#include <memory>
#include <vector>

// Takes whole-screen snapshots through a chain of backends, best first; when every backend fails
// the result is an empty picture naming each reason.
class ScreenCapture
{
public:
    explicit ScreenCapture(std::vector<std::unique_ptr<CaptureBackend>> chain);
    // The best chain for this program's session.
    static ScreenCapture forPlatform();
    static ScreenCapture forSession(Session session);

    ScreenPicture takeSnapshot();
    // Asked while a snapshot is being taken (drawing mode switched off meanwhile): the backend
    // waiting gives up, and no other is tried.
    void cancel();
    void keepWarm();
    void setStageReporter(const std::function<void(const char *)> &reporter);
    void setWaitNotice(const std::function<void(bool)> &notice);
    std::vector<QString> backendNames() const;

private:
    std::vector<std::unique_ptr<CaptureBackend>> m_chain;
    bool m_cancelled = false;
};
