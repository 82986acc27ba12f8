#pragma once

class Canvas;
class QColor;

// The commands of the tool window that act on the drawing surfaces.
void clearPicture(Canvas &drawing);
// Shows the colour negative of the picture and everything drawn on it; again, and it is undone.
void invertPicture(Canvas &drawing);
void applyPenColour(Canvas &drawing, Canvas &scratch, const QColor &colour);
// Sets the width and redraws the preview bar in that width.
void applyPenWidth(Canvas &drawing, Canvas &preview, int width);
