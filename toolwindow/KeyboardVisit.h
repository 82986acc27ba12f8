// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QEvent;
class QWidget;

// The tool window and the strip never take the keyboard when clicked, so that the frozen
// screen's keys keep working. A keyboard user still reaches their controls: Tab on the drawing
// lets the window take the keyboard for a visit, which ends when the keyboard leaves it.
namespace KeyboardVisit {

// Lets the window take the keyboard and puts it on its first control, or its last.
void begin(QWidget &window, bool atFirst);
// Call from the window's event(): once the keyboard has left, the window again never takes it.
void follow(QWidget &window, const QEvent &event);
// Whether Tab (or Shift+Tab) from the control with the keyboard would go round past the window's
// last (or first) control: the visit then goes on to the next window.
bool leavesWindow(const QWidget &window, bool next);

} // namespace KeyboardVisit
