// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QSize>

// The whole desktop, every monitor where it is, in the toolkit's logical coordinates: what the
// drawing window covers and what a screen picture shows. Empty when there is no screen.
QRect desktopGeometry();
// The monitor the user chose as the main one (the first one without a choice), logical.
QRect primaryScreenGeometry();
// The monitor that holds this point of the desktop; the main one for a point on none.
QRect monitorAt(const QPoint &point);
// The device pixels of the desktop inside a picture of the whole screen (an X11 root window may
// be larger than the monitors it holds). Empty when there is no screen.
QRect desktopDeviceArea(const QSize &screenPicture);
// The same rule for a given desktop and scale: the logical area in device pixels, rounded to the
// nearest pixel and kept inside the picture.
QRect deviceAreaOf(const QRect &logical, qreal devicePixelRatio, const QSize &screenPicture);
