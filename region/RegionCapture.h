// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BuiltInRegionCapture.h"
#include "RegionLibrary.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

// The interactive region screenshot: the external library where it is present, else the
// program's own. It returns when the user has finished, with what went wrong, if anything.
class RegionCapture
{
public:
    enum class Choice { LibraryFirst, BuiltInOnly };
    explicit RegionCapture(const QString &libraryFolder, Choice choice = Choice::LibraryFirst);

    // Whether the region is chosen on a picture of the screen that the caller takes first (the
    // program's own selection); the external library takes its own.
    bool needsPicture() const;
    // `fullScreen`: the desktop places windows itself and lets one cover the screen only when it
    // asks for full screen.
    std::optional<QString> captureRegion(
        WId windowHandle, const ScreenPicture &screen, bool fullScreen = false);

    // What the last capture did, when it was the program's own (the library tells nothing).
    BuiltInRegionCapture::Done lastDone() const
    {
        return m_libraryLast ? BuiltInRegionCapture::Done::Nothing : m_builtIn.lastDone();
    }
    QString lastSaved() const { return m_builtIn.lastSaved(); }

private:
    RegionLibrary m_library;
    Choice m_choice;
    BuiltInRegionCapture m_builtIn;
    bool m_libraryLast = false;
};
