// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

// Reads one byte of each memory page of the area. On a virtual machine, memory left untouched for
// half a minute costs several times as much to copy at its next use (measured: an 8 MB copy
// 0.4 ms warm, 3.9 ms after 40 idle seconds); a read of every page now and then keeps it quick.
void touchPages(const void *data, std::size_t bytes);
