#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program's freeze and save under Wine, in Wine's virtual desktop of a prefix of the
# run's own, against a plain GDI grab in the same run (a record, not a goal: Wine is not Windows).
# Needs an X display: run it under xvfb-run. Prints the bench program's lines.
# Usage: wine-bench.sh WINDOWS_BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "$1")
source "$here/wine-prefix.sh"
# The deployed program's folder, with the bench beside the program.
cp -r "$build/Tavrin" "$prefix/program"
cp "$build/tavrin-bench-windows.exe" "$prefix/program/"
"$wine" explorer /desktop=bench,1920x1080 "$(windows_path "$prefix/program/tavrin-bench-windows.exe")" \
    2>/dev/null | tr -d '\r' | grep -E '^wine-'
