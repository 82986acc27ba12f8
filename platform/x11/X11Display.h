// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

typedef struct _XDisplay Display;

struct xcb_connection_t;

// The toolkit's own connection to the X server; null when the program does not run on X11.
Display *qtX11Display();
xcb_connection_t *qtXcbConnection();
