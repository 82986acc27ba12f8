// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Hands memory that the allocator keeps free back to the system, where the C library allows it.
void giveBackFreeMemory();
