// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QDialog;

// Shows the dialog modal to its own window only and waits in a local event loop for the answer.
// Unlike exec(), which blocks every window of the program, this leaves the others working: the
// tray icon still toggles drawing mode and its menu still exits. An exit during the wait ends
// the loop too. Returns the dialog's result.
int waitForAnswer(QDialog &dialog);
