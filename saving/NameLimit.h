// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// How long a file's name may be: 255 bytes of its encoded name on a Unix file system, 255 UTF-16
// code units on Windows, and the words that tell the user which.
class NameLimit
{
public:
    static constexpr int longest = 255;
    // In the units of the system the program runs on.
    static int lengthOf(const QString &fileName);
    static bool fits(const QString &fileName) { return lengthOf(fileName) <= longest; }
    static QString explanation();
};
