#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# make windows: everything a Windows user needs, built on this Debian machine. The cross
# toolchain, Qt for Windows (built once into a cache, see build-qt.sh), the program and its unit
# tests, then the portable zip and the installer (deploy.sh).
# Usage: build.sh [BUILD_DIR]   (default: build-windows beside the sources)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(realpath -m "${1:-$root/build-windows}")
"$root/scripts/ensure-deps.sh" windows
qt=$("$here/build-qt.sh" | tail -1)
echo "Building Tavrin for Windows in $build" >&2
# The translations are compiled by this machine's own Qt tools.
[[ -f "$build/build.ninja" ]] || "$qt/bin/qt-cmake" -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release \
    -DQt6LinguistTools_DIR=/usr/lib/x86_64-linux-gnu/cmake/Qt6LinguistTools >&2
cmake --build "$build" >&2
"$here/deploy.sh" "$build" "$qt"
