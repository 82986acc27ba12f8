// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegionLibrary.h"

#include <QDir>
#include <QFileInfo>

// Loads the library once, in the constructor, and looks up its entry point; a step that fails
// stores its reason in m_error and leaves m_captureSubArea null. That pointer decides the rest:
// isLoaded() tests it, RegionCapture uses its built-in selection when it is null, and
// captureSubArea() then does nothing.
RegionLibrary::RegionLibrary(const QString &folder)
{
    const QString path = QDir(folder).absoluteFilePath(fileName());
    if (!QFileInfo(path).isFile()) {
        m_error
            = QStringLiteral("%1 is not in %2").arg(fileName(), QDir::toNativeSeparators(folder));
        return;
    }
    // An absolute file name keeps QLibrary from searching anywhere else.
    m_library.setFileName(path);
    if (!m_library.load()) {
        m_error = m_library.errorString();
        return;
    }
    m_captureSubArea = reinterpret_cast<CaptureSubArea>(m_library.resolve("CameraSubArea"));
    if (!m_captureSubArea)
        m_error = m_library.errorString();
}

QString RegionLibrary::fileName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("CameraDll.dll");
#else
    return QStringLiteral("libCameraDll.so");
#endif
}

void RegionLibrary::captureSubArea(int windowHandle) const
{
    if (m_captureSubArea)
        m_captureSubArea(windowHandle);
}
