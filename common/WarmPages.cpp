// SPDX-License-Identifier: GPL-3.0-or-later
#include "WarmPages.h"

#include <unistd.h>

void touchPages(const void *data, std::size_t bytes)
{
    static const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    const auto *bytesRead = static_cast<const volatile unsigned char *>(data);
    unsigned char sum = 0;
    for (std::size_t at = 0; at < bytes; at += page)
        sum += bytesRead[at];
    (void)sum;
}
