// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QEvent>

// Events that come from the user's keys, pointer, pen or fingers, any of them.
bool isUserInput(QEvent::Type type);
// Those of them that begin something (a press, a turn of the wheel, a menu asked for), without
// the moves and releases that follow.
bool beginsUserInput(QEvent::Type type);
