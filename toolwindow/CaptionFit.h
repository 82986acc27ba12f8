// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QSize>

// The tool window is drawn for a 9-point font; a larger one (a desktop's setting, a user who
// needs larger text) makes the whole window larger by the same factor, so that no caption is
// cut and no group's title runs into its frame. At the default font nothing moves.
namespace CaptionFit {

constexpr double designedPointSize = 9.0;
constexpr double designedPixelSize = 12.0;

// A caption and the room its control gives it, at the designed size.
struct Caption
{
    QSize needed;
    QSize room;
};

// How much larger the window must be: at least 1, and enough for the font's size against the
// designed one (`pointSize`, or `pixelSize` for a font given in pixels) and for every caption.
double scale(double pointSize, double pixelSize, const QList<Caption> &captions);

} // namespace CaptionFit
