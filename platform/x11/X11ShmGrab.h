// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "capture/CaptureBackend.h"

#include <memory>
#include <vector>

// Grabs the X root window through shared memory: the server writes the pixels straight into
// buffers that are kept from one grab to the next. A buffer still held by an earlier picture is
// never overwritten; another one is used.
class X11ShmGrab : public ImmediateBackend
{
public:
    X11ShmGrab();
    ~X11ShmGrab() override;

    QString name() const override { return QStringLiteral("X11 shared-memory grab"); }
    ScreenPicture grab() override;
    void keepWarm() override;

private:
    struct Buffer;
    Buffer *freeBuffer(int width, int height, QString &why);

    std::vector<std::unique_ptr<Buffer>> m_buffers;
};
