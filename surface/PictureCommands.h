// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class Canvas;

// The commands of the tool window that act on the drawing surfaces.
void clearPicture(Canvas &drawing);
// Shows the colour negative of the picture and everything drawn on it; again, and it is undone.
void invertPicture(Canvas &drawing);
