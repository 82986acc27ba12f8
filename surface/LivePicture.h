// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// What the screen shows in live mode, as one picture: the desktop, taken without the program's
// windows, with what the document shows over it (ink, or a page). Both in device pixels from
// the desktop's corner; the result has the document's size and ratio, white where the desktop
// picture does not reach.
QImage inkOverDesktop(const QImage &desktop, const QImage &shown);
