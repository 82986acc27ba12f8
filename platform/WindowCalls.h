// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// What a window needs to show ink over the live desktop and to step out of the way.

// Lets the pointer reach the windows below the window while it still shows, or takes it back.
void letInputThrough(QWidget &window, bool through);
// Keeps the window above the others, even those the user clicks below it, or lets it go back.
void keepAbove(QWidget &window, bool above);
// Puts a window the window manager does not manage just above another window (its frame).
void stackJustAbove(QWidget &window, QWidget &below);
