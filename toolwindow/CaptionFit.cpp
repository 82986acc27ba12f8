// SPDX-License-Identifier: GPL-3.0-or-later
#include "CaptionFit.h"

#include <algorithm>

// Starts at 1 and keeps the largest ratio found, so the window never shrinks: a 12-point font
// gives 12 / 9 = 1.33, and a caption needing 126 pixels in a room of 84 raises that to 1.5.
double CaptionFit::scale(double pointSize, double pixelSize, const QList<Caption> &captions)
{
    double factor = 1.0;
    if (pointSize > 0)
        factor = std::max(factor, pointSize / designedPointSize);
    else if (pixelSize > 0)
        factor = std::max(factor, pixelSize / designedPixelSize);
    for (const Caption &caption : captions) {
        // A room of zero is skipped, which also avoids dividing by it.
        if (caption.room.width() > 0)
            factor = std::max(factor, double(caption.needed.width()) / caption.room.width());
        if (caption.room.height() > 0)
            factor = std::max(factor, double(caption.needed.height()) / caption.room.height());
    }
    return factor;
}
