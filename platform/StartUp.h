// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Chooses how to talk to the desktop before the toolkit starts: a native Wayland client where a
// Wayland session runs (falling back to X11 when the toolkit's Wayland plugin is missing), X11
// elsewhere. QT_QPA_PLATFORM, when set, decides instead.
void choosePlatform();
