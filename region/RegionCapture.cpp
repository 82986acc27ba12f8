#include "RegionCapture.h"

RegionCapture::RegionCapture(const QString &libraryFolder, Choice choice)
    : m_library(libraryFolder), m_choice(choice)
{ }

std::optional<QString> RegionCapture::captureRegion(
    WId windowHandle, const std::function<ScreenPicture()> &takeSnapshot)
{
    if (m_choice == Choice::LibraryFirst && m_library.isLoaded()) {
        // The library takes the handle as a 32-bit integer; window handles fit in one.
        m_library.captureSubArea(static_cast<int>(windowHandle));
        return std::nullopt;
    }
    return m_builtIn.run(windowHandle, takeSnapshot);
}
