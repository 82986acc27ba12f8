#pragma once

#include "ScreenPicture.h"

#include <QString>
#include <functional>

// One way of taking a picture of the whole screen. A backend that cannot capture returns an empty
// picture that says why, and the next backend in the chain is tried.
class CaptureBackend
{
public:
    virtual ~CaptureBackend() = default;
    virtual QString name() const = 0;
    virtual ScreenPicture grab() = 0;
    // Keeps the memory that the next grab reuses quick to reach (see touchPages).
    virtual void keepWarm() { }
    // Asked while grab() waits (from an event it lets through): stop waiting, give up this grab.
    virtual void cancel() { }
    // Told when the grab passes a stage worth timing ("portal-answered"...), for tracing.
    void setStageReporter(std::function<void(const char *)> reporter)
    {
        m_reportStage = std::move(reporter);
    }

    // Told when a grab keeps the user waiting (true), and when whatever shows that must go again
    // (false) because the picture is about to be taken once more.
    void setWaitNotice(std::function<void(bool)> notice) { m_waitNotice = std::move(notice); }

protected:
    void reportStage(const char *stage) const
    {
        if (m_reportStage)
            m_reportStage(stage);
    }
    bool noticeWaiting(bool waiting) const
    {
        if (!m_waitNotice)
            return false;
        m_waitNotice(waiting);
        return true;
    }

private:
    std::function<void(const char *)> m_reportStage;
    std::function<void(bool)> m_waitNotice;
};
