// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLibrary>
#include <QString>

// The external region-screenshot library, looked up at run time in one given folder only (the
// program's own), never on the search path or in the current folder. It exports
// CameraSubArea(int windowHandle), which runs an interactive screenshot and returns when done.
class RegionLibrary
{
public:
    explicit RegionLibrary(const QString &folder);
    static QString fileName();

    bool isLoaded() const { return m_captureSubArea != nullptr; }
    QString error() const { return m_error; }
    void captureSubArea(int windowHandle) const;

private:
#if defined(Q_OS_WIN) && defined(Q_PROCESSOR_X86_32)
    using CaptureSubArea = void(__stdcall *)(int);
#else
    using CaptureSubArea = void (*)(int);
#endif
    QLibrary m_library;
    CaptureSubArea m_captureSubArea = nullptr;
    QString m_error;
};
