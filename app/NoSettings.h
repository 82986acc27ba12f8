// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tavrin keeps nothing between runs. The toolkit's own dialogs would write their history (the
// folders a file dialog visited) to a settings file in the user's configuration folder: from
// this call on, settings read as empty and are written nowhere.
void keepNoSettings();
