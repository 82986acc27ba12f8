#include "PictureCommands.h"

#include "Canvas.h"

void clearPicture(Canvas &drawing)
{
    drawing.clear();
}

void invertPicture(Canvas &drawing)
{
    drawing.document().invert();
}

void applyPenColour(Canvas &drawing, Canvas &scratch, const QColor &colour)
{
    drawing.setPenColour(colour);
    scratch.setPenColour(colour);
    drawing.setTextColour(colour);
}

void applyPenWidth(Canvas &drawing, Canvas &preview, int width)
{
    // The region is larger than the strip on purpose: it wipes the whole strip.
    preview.clear(QRect(0, 0, 100, 100));
    drawing.setPenWidth(width);
    preview.setPenWidth(width);
    // From far below the strip, so the nearly upright bar crosses its whole height.
    preview.drawLine(QPoint(40, 330), QPoint(44, 0));
}
