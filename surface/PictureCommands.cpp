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
