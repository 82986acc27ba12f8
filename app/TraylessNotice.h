// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class DesktopNotices;

// On a desktop without a notification area (GNOME without extensions, a bare window manager) the
// tray icon has nowhere to show, and a user who started Tavrin from a menu would see nothing at
// all: a desktop notification says how to reach drawing mode instead. Without a notification
// service it goes nowhere, and standard error has said the same.
void notifyNoTray(DesktopNotices &notices);
