// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "capture/ScreenPicture.h"
#include "saving/PictureSaver.h"

#include <QWidget>
#include <functional>
#include <optional>

// The program's own region screenshot: the user selects a region of the screen as it was when
// asked, and copies it to the clipboard or saves it to a file. Returns what went wrong.
class BuiltInRegionCapture
{
public:
    BuiltInRegionCapture();

    std::optional<QString> run(WId owner, const ScreenPicture &screen, bool fullScreen);

    // What the last run did, for the notice that says it worked.
    enum class Done { Nothing, Copied, Saved };
    Done lastDone() const { return m_done; }
    QString lastSaved() const { return m_savedTo; }

private:
    PictureSaver m_saver;
    Done m_done = Done::Nothing;
    QString m_savedTo;
};
