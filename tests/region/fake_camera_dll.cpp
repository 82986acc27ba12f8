// SPDX-License-Identifier: GPL-3.0-or-later
// Stands in for the external region-screenshot library: it appends each handle it receives to
// the file named by TAVRIN_FAKE_CAMERA_RECORD.
#include <cstdio>
#include <cstdlib>

extern "C" __attribute__((visibility("default"))) void CameraSubArea(int windowHandle)
{
    const char *path = std::getenv("TAVRIN_FAKE_CAMERA_RECORD");
    if (!path)
        return;
    // Binary: the record reads the same on every system.
    if (FILE *file = std::fopen(path, "ab")) {
        std::fprintf(file, "%d\n", windowHandle);
        std::fclose(file);
    }
}
