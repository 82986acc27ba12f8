// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegionCapture.h"

RegionCapture::RegionCapture(const QString &libraryFolder, Choice choice)
    : m_library(libraryFolder), m_choice(choice)
{ }

bool RegionCapture::needsPicture() const
{
    return m_choice != Choice::LibraryFirst || !m_library.isLoaded();
}

std::optional<QString> RegionCapture::captureRegion(
    WId windowHandle, const ScreenPicture &screen, bool fullScreen)
{
    m_libraryLast = !needsPicture();
    if (m_libraryLast) {
        // The library takes the handle as a 32-bit integer; window handles fit in one.
        m_library.captureSubArea(static_cast<int>(windowHandle));
        return std::nullopt;
    }
    return m_builtIn.run(windowHandle, screen, fullScreen);
}
