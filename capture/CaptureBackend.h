#pragma once

#include "ScreenPicture.h"

#include <QString>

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
};
