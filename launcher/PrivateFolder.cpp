// SPDX-License-Identifier: GPL-3.0-or-later
#include "PrivateFolder.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

// Finds the folder for lock and socket by putting each candidate through the same test, whose
// empty answer means private.
std::string whyNotPrivate(const std::string &folder)
{
    struct stat info
    {
    };
    // lstat describes a link itself rather than its target, so a link to a folder fails the next
    // test.
    if (::lstat(folder.c_str(), &info) != 0)
        return folder + " cannot be read";
    if (!S_ISDIR(info.st_mode))
        return folder + " is not a folder";
    if (info.st_uid != ::getuid())
        return folder + " belongs to another user";
    // Any right for group or others refuses the folder: 0700 passes, 0750 leaves 050.
    if ((info.st_mode & 077) != 0)
        return folder + " is open to other users";
    return {};
}

PrivateFolder PrivateFolder::find()
{
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime && whyNotPrivate(runtime).empty())
        return { runtime, {} };
    const char *temporary = std::getenv("TMPDIR");
    std::string own = temporary && *temporary ? temporary : "/tmp";
    // "/var/tmp//" becomes "/var/tmp"; a lone "/" is kept.
    while (own.size() > 1 && own.back() == '/')
        own.pop_back();
    own += "/tavrin-" + std::to_string(::getuid());
    // mkdir fails on anything already there, which is then checked like any other folder.
    ::mkdir(own.c_str(), 0700);
    if (std::string why = whyNotPrivate(own); !why.empty())
        return { {}, why };
    return { own, {} };
}
