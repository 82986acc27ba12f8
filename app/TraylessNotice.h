// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// On a desktop without a notification area (GNOME without extensions, a bare window manager) the
// tray icon has nowhere to show, and a user who started Tavrin from a menu would see nothing at
// all: a desktop notification (freedesktop Notifications, on the session bus) says how to reach
// drawing mode instead. Sent without waiting for an answer; without a notification service it
// goes nowhere, and standard error has said the same.
void notifyNoTray();
