// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ScreenPicture.h"

#include <QObject>
#include <QString>
#include <functional>

// One way of taking a picture of the whole screen. A request is started and answered later by
// finished(), once: a backend that cannot capture answers with an empty picture that says why,
// and the next backend in the chain is tried. Nothing here waits: an answer that needs time
// (the desktop's portal) comes from the event loop.
class CaptureBackend : public QObject
{
    Q_OBJECT
public:
    virtual QString name() const = 0;
    // Starts taking a picture; finished() follows, perhaps before this returns.
    virtual void start() = 0;
    // The same, where the pixels may stay with the window system (ScreenPicture::held): a
    // backend that can keep them there answers so, any other with the pixels.
    virtual void startHeld() { start(); }
    virtual bool holdsPictures() const { return false; }
    // Gives the picture under way up: finished() follows at once with an empty picture, unless
    // it came already.
    virtual void cancel() { }
    // Keeps the memory that the next grab reuses quick to reach (see touchPages).
    virtual void keepWarm() { }
    // Gives back the memory kept for the next grab that no picture in use holds.
    virtual void releaseMemory() { }
    // Told when the grab passes a stage worth timing ("portal-answered"...), for tracing.
    void setStageReporter(std::function<void(const char *)> reporter)
    {
        m_reportStage = std::move(reporter);
    }
    // Told when a grab keeps the user waiting (true), and when whatever shows that must go again
    // (false) because the picture is about to be taken once more.
    void setWaitNotice(std::function<void(bool)> notice) { m_waitNotice = std::move(notice); }

signals:
    void finished(const ScreenPicture &picture);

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

// A backend whose picture is there as soon as it is asked for: a read of the screen's pixels.
class ImmediateBackend : public CaptureBackend
{
public:
    void start() override { emit finished(grab()); }
    virtual ScreenPicture grab() = 0;
};
