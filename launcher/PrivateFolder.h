// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The folder where the program keeps its lock and its socket, closed to everyone but the user:
// XDG_RUNTIME_DIR when it is set and private, else a folder of the program's own in the
// temporary folder, created with mode 0700 and checked to be the user's before use. Never the
// working directory. An empty path comes with the reason no private place exists. Plain POSIX,
// so that a later start can find the running program before any toolkit is loaded.
struct PrivateFolder
{
    std::string path;
    std::string problem;

    static PrivateFolder find();
};

// Empty when the folder is a real folder (no link) of this user that nobody else may enter.
std::string whyNotPrivate(const std::string &folder);
