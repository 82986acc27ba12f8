// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop for the end-to-end test of the Windows program: a window over the whole screen
// below every other, painted in coloured bands; it paints the next bands once a file named
// "next" appears beside it, so that a test can change the desktop under the program, and says it
// has with a file named "painted".
#include <windows.h>

namespace {

int shown = 0;
wchar_t nextFile[MAX_PATH];
wchar_t paintedFile[MAX_PATH];

COLORREF band(int index, int pattern)
{
    static const COLORREF colours[]
        = { RGB(40, 90, 160), RGB(200, 120, 40), RGB(60, 150, 60), RGB(150, 60, 150) };
    return colours[(index + pattern) % 4];
}

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT area;
        GetClientRect(window, &area);
        const int bands = 8;
        for (int i = 0; i < bands; ++i) {
            RECT part { area.left + (area.right - area.left) * i / bands, area.top,
                area.left + (area.right - area.left) * (i + 1) / bands, area.bottom };
            HBRUSH brush = CreateSolidBrush(band(i, shown));
            FillRect(dc, &part, brush);
            DeleteObject(brush);
        }
        EndPaint(window, &paint);
        if (shown == 1) {
            GdiFlush();
            HANDLE file = CreateFileW(paintedFile, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file != INVALID_HANDLE_VALUE)
                CloseHandle(file);
        }
        return 0;
    }
    case WM_TIMER:
        if (shown == 0 && GetFileAttributesW(nextFile) != INVALID_FILE_ATTRIBUTES) {
            shown = 1;
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    case WM_WINDOWPOSCHANGING:
        // Always below the program's windows.
        reinterpret_cast<WINDOWPOS *>(lParam)->hwndInsertAfter = HWND_BOTTOM;
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    GetModuleFileNameW(nullptr, nextFile, MAX_PATH);
    wchar_t *slash = wcsrchr(nextFile, L'\\');
    if (slash)
        *(slash + 1) = 0;
    wcscpy(paintedFile, nextFile);
    wcscat(nextFile, L"next");
    wcscat(paintedFile, L"painted");
    WNDCLASSW type {};
    type.lpfnWndProc = windowProcedure;
    type.hInstance = instance;
    type.lpszClassName = L"TavrinTestDesktop";
    type.hCursor = LoadCursor(nullptr, IDC_ARROW);
    RegisterClassW(&type);
    const int width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
    HWND window
        = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, type.lpszClassName, L"test desktop",
            WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr, nullptr, instance, nullptr);
    SetWindowPos(window, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetTimer(window, 1, 50, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
