#pragma once

class Canvas;
class QColor;

// The commands of the tool window that act on the drawing surfaces.
void clearPicture(Canvas &drawing);
// Shows the colour negative of background and strokes alike, by way of the scratch surface.
void invertPicture(Canvas &drawing, Canvas &scratch);
void applyPenColour(Canvas &drawing, Canvas &scratch, const QColor &colour);
// Sets the width and redraws the preview bar in that width.
void applyPenWidth(Canvas &drawing, Canvas &preview, int width);
