// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "CaptureBackend.h"

// The toolkit's portable grab of the primary screen.
class QtScreenGrab : public ImmediateBackend
{
public:
    QString name() const override { return QStringLiteral("Qt screen grab"); }
    ScreenPicture grab() override;
};
