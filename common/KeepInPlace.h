// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

class QWidget;

// Keeps a borderless window that must lie exactly over the screen where it is put. Some window
// managers place such a window as if it had a title bar (fluxbox puts it 21 pixels up); each time
// it is shown it is moved back, a few tries only, so as never to fight a window manager that
// insists.
void keepInPlace(QWidget &window, const QRect &geometry);
