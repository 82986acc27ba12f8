// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Checked before the toolkit starts, which would abort or crash: no display, a display that does
// not answer, or a screen of too few colours to paint on. Empty when the display will do.
QString displayProblem();
