#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Qt for Windows (mingw-w64) once, from Debian's own qt6-base source, into a cache folder
# outside the build tree: ${TAVRIN_QT_CACHE:-${XDG_CACHE_HOME:-~/.cache}/tavrin}/qt-<version>-mingw-<options>.
# Reused while the version and the options match. Prints the install folder on its last line.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${TAVRIN_QT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tavrin}
version=$(dpkg-query -W -f='${Version}' qt6-base-dev | sed 's/[-+].*//')
options=(-xplatform win32-g++ -qt-host-path /usr -release -shared -nomake examples -nomake tests
    -no-opengl -no-dbus -no-feature-sql -no-feature-xml -no-feature-printsupport
    -no-feature-vulkan -no-icu -qt-zlib -qt-libpng -qt-libjpeg -qt-pcre -qt-harfbuzz
    -qt-freetype -no-feature-openssl -no-feature-schannel)
# Raised whenever what this script does to the source changes.
recipe=1
key=$(printf '%s\n' "${options[@]}" "$(x86_64-w64-mingw32-g++-posix -dumpversion)" \
    "$(cat "$here/mingw-toolchain.cmake")" "$recipe" | sha256sum | cut -c1-12)
prefix="$cache/qt-$version-mingw-$key"
if [[ -f "$prefix/.complete" ]]; then
    echo "Qt $version for Windows: reusing $prefix" >&2
    echo "$prefix"
    exit 0
fi

# The build's own folder stays after a failure, so that the next run goes on where it stopped;
# it goes once Qt is installed.
work="$cache/build-$key"
mkdir -p "$work"
echo "Qt $version for Windows is not in the cache yet: building it once from Debian's source" >&2
echo "  (about 13 minutes on 2 cores, 1.6 GB of disk while it builds, 90 MB kept in $cache)." >&2

# The source, through a private apt configuration: the machine's own sources and lists stay as
# they are.
if [[ ! -d "$work/src/qtbase" ]]; then
rm -rf "$work/apt" "$work/src"
mkdir -p "$work/apt/sources" "$work/apt/lists/partial" "$work/src"
for list in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$list" ]] || continue
    sed 's/^Types:.*/Types: deb-src/' "$list" >"$work/apt/sources/$(basename "$list")"
done
aptopts=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/apt/sources"
    -o Dir::State::Lists="$work/apt/lists" -o Debug::NoLocking=1)
apt-get "${aptopts[@]}" -q update >&2
(cd "$work/src" && apt-get "${aptopts[@]}" -q source --download-only "qt6-base=$(dpkg-query -W -f='${Version}' qt6-base-dev)" >&2)
dsc=$(ls "$work/src"/*.dsc | head -1)
dpkg-source --no-check -x "$dsc" "$work/src/qtbase.part" >&2
mv "$work/src/qtbase.part" "$work/src/qtbase"
fi

# Debian's repacked source leaves out the tablet headers that the Windows platform plugin
# includes: Wine's own (LGPL, in libwine-dev, unpacked only) stand in, with the two naming macros
# of Wine's that they use.
wintab="$work/src/qtbase/src/3rdparty/wintab"
if [[ ! -f "$wintab/pktdef.h" ]]; then
    (cd "$work" && apt-get -q download libwine-dev >&2 && dpkg -x libwine-dev_*.deb wine)
    headers="$work/wine/usr/include/wine/wine/windows"
    mkdir -p "$wintab"
    cp "$headers/pktdef.h" "$wintab/pktdef.h"
    cp "$headers/wintab.h" "$wintab/wine_wintab.h"
    cat >"$wintab/wintab.h" <<'HEADER'
/* Wine's wintab.h, with the macros that pick the wide-character names as Qt builds. */
#pragma once
#include <windows.h>
#ifndef WINELIB_NAME_AW
#define WINELIB_NAME_AW(name) name##W
#endif
#ifndef API
#define API WINAPI
#endif
#ifndef DECL_WINELIB_TYPE_AW
#define DECL_WINELIB_TYPE_AW(type) typedef WINELIB_NAME_AW(type) type;
#endif
#include "wine_wintab.h"
HEADER
fi

mkdir -p "$work/build"
cd "$work/build"
[[ -f build.ninja ]] || "$work/src/qtbase/configure" -prefix "$prefix" "${options[@]}" -- -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$here/mingw-toolchain.cmake" \
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >&2
started=$SECONDS
cmake --build . --parallel >&2
cmake --install . >&2
touch "$prefix/.complete"
rm -rf "$work"
echo "Qt $version for Windows built in $(((SECONDS - started) / 60)) min: $prefix" >&2
echo "$prefix"
