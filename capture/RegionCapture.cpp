#include "RegionCapture.h"

RegionCapture::RegionCapture(const QString &libraryFolder, Choice choice)
    : m_library(libraryFolder)
    , m_choice(choice)
{
}

std::optional<QString> RegionCapture::captureRegion(WId windowHandle)
{
    if (m_choice == Choice::LibraryFirst && m_library.isLoaded()) {
        // The library takes the handle as a 32-bit integer; window handles fit in one.
        m_library.captureSubArea(static_cast<int>(windowHandle));
        return std::nullopt;
    }
    return builtInCapture(windowHandle);
}

std::optional<QString> RegionCapture::builtInCapture(WId)
{
    return QStringLiteral("区域截图组件 %1 不可用：%2")
        .arg(RegionLibrary::fileName(), m_library.error());
}
