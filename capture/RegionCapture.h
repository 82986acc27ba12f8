#pragma once

#include "RegionLibrary.h"

#include <QString>
#include <QWidget>
#include <optional>

// The interactive region screenshot: the external library where it is present, else the
// program's own. Returns what went wrong, for the user to read.
class RegionCapture {
public:
    enum class Choice { LibraryFirst, BuiltInOnly };
    explicit RegionCapture(const QString &libraryFolder, Choice choice = Choice::LibraryFirst);

    std::optional<QString> captureRegion(WId windowHandle);

private:
    std::optional<QString> builtInCapture(WId windowHandle);

    RegionLibrary m_library;
    Choice m_choice;
};
