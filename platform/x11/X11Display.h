// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

typedef struct _XDisplay Display;

struct xcb_connection_t;

// The toolkit's own connection to the X server; null when the program does not run on X11.
Display *qtX11Display();
xcb_connection_t *qtXcbConnection();

// Whether the compositing manager is picom (compton before it), a program apart from the window
// manager: it says so on the window that holds the screen's compositing manager selection.
bool picomComposites(Display *display);
