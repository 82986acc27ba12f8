// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The tool window's own controls (the colour button, the screenshot caption) are buttons to
// screen readers, with a press action, as the toolkit's buttons are; the width preview is a
// picture. Installed once, before the
// windows are made.
void installControlAccessibility();
