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

    std::optional<QString> captureRegion(
        WId windowHandle, const std::function<ScreenPicture()> &takeSnapshot);

private:
    RegionLibrary m_library;
    Choice m_choice;
    BuiltInRegionCapture m_builtIn;
};
