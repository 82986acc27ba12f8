// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What a system error code means for a file being saved, in the user's words.
QString reasonForError(int errorCode);
// Why a path whose file exists but is no regular file cannot be saved over, from its st_mode.
QString reasonForNonRegularFile(unsigned int mode);
