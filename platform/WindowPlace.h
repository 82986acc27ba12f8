// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>

class QWidget;

// Where the window system really put a shown window's client area, in logical screen
// coordinates. A window manager may keep a window from where it asked to be (below a panel)
// without telling the toolkit, which then goes on believing the place it asked for.
QPoint windowPlaceOnScreen(const QWidget &window);
