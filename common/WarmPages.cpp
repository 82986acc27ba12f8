// SPDX-License-Identifier: GPL-3.0-or-later
#include "WarmPages.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

// Walks an area at a stride of one memory page, reading a byte at each stop; the page size is
// asked of the system once and kept for later calls.
std::size_t pageSize()
{
#ifdef _WIN32
    SYSTEM_INFO system {};
    GetSystemInfo(&system);
    return system.dwPageSize;
#else
    return std::size_t(sysconf(_SC_PAGESIZE));
#endif
}

} // namespace

void touchPages(const void *data, std::size_t bytes)
{
    static const std::size_t page = pageSize();
    // Volatile forces a real read at each step. The sum is thrown away, so without it the compiler
    // could drop the whole loop.
    const auto *bytesRead = static_cast<const volatile unsigned char *>(data);
    unsigned char sum = 0;
    for (std::size_t at = 0; at < bytes; at += page)
        sum += bytesRead[at];
    (void)sum;
}
