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
    // Gives back memory kept to make the next grab quick; pictures still in use keep theirs.
    virtual void releaseBuffers() { }
    // Told when the grab passes a stage worth timing ("portal-answered"...), for tracing.
    void setStageReporter(std::function<void(const char *)> reporter)
    {
        m_reportStage = std::move(reporter);
    }

protected:
    void reportStage(const char *stage) const
    {
        if (m_reportStage)
            m_reportStage(stage);
    }

private:
    std::function<void(const char *)> m_reportStage;
};
