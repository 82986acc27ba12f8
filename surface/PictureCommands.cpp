// SPDX-License-Identifier: GPL-3.0-or-later
#include "PictureCommands.h"

#include "Canvas.h"

// Passes each command on to the surface or its document.
void clearPicture(Canvas &drawing)
{
    drawing.clear();
}

void invertPicture(Canvas &drawing)
{
    drawing.document().invert();
}
