#pragma once

typedef struct _XDisplay Display;

// The toolkit's own connection to the X server; null when the program does not run on X11.
Display *qtX11Display();
