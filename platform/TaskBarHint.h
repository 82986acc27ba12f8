// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Keeps a window out of the task bar and the pager: each of drawing mode's windows is part of the
// program's one presence there, not an entry of its own. Holds for every time the window shows.
// Also casts no compositor's shadow (see keepShadowsOff).
void keepOutOfTaskBar(QWidget &window);
// A window of drawing mode casts no shadow of a compositing manager on what is below it: the
// desktop under the ink, and every picture taken of it, stay as bright as they are.
void keepShadowsOff(QWidget &window);
// A window the window manager does not manage is never dimmed nor made translucent by a
// compositing manager while another window has the keyboard.
void keepUndimmed(QWidget &window);
