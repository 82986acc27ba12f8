// SPDX-License-Identifier: GPL-3.0-or-later
#include "FreeMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Trims the glibc heap with no padding; does nothing elsewhere.
void giveBackFreeMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}
