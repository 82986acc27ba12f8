// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "capture/CaptureBackend.h"

#include <memory>

// Grabs the X root window through shared memory: the server writes the pixels straight into
// buffers that are kept from one grab to the next. A buffer still held by an earlier picture is
// never overwritten; another one is used.
// Asked for a held picture, it copies the root into a pixmap of the server's instead, which a
// window shows as its background at once; the pixels come through shared memory when read.
class X11ShmGrab : public ImmediateBackend
{
public:
    X11ShmGrab();
    ~X11ShmGrab() override;

    QString name() const override { return QStringLiteral("X11 shared-memory grab"); }
    ScreenPicture grab() override;
    void startHeld() override;
    bool holdsPictures() const override { return true; }
    void keepWarm() override;
    // The buffers go; the server's copy stays, as the next switch-on shows it before any pixel
    // comes here.
    void releaseMemory() override;

    // The buffers and the server's copy, shared with the held pictures that read from it.
    struct Pool;

private:
    std::shared_ptr<Pool> m_pool;
};
