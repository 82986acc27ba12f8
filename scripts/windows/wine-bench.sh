#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program's freeze and save under Wine, in Wine's virtual desktop of a prefix of the
# run's own, against a plain GDI grab in the same run (a record, not a goal: Wine is not Windows).
# Needs an X display: run it under xvfb-run. Prints the bench program's lines.
# Usage: wine-bench.sh WINDOWS_BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "$1")
qt=$("$here/build-qt.sh" 2>/dev/null | tail -1)
wine=/usr/lib/wine/wine64
prefix=$(mktemp -d "${TMPDIR:-/tmp}/tavrin-wine-bench-XXXXXX")
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    rm -rf "$prefix"
}
trap cleanup EXIT
"$wine" wineboot -i >/dev/null 2>&1
/usr/lib/wine/wineserver -w
windows_path() { "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
# The deployed program's folder, with the bench beside the program.
cp -r "$build/Tavrin" "$prefix/program"
cp "$build/tavrin-bench-windows.exe" "$prefix/program/"
"$wine" explorer /desktop=bench,1920x1080 "$(windows_path "$prefix/program/tavrin-bench-windows.exe")" \
    2>/dev/null | tr -d '\r' | grep -E '^wine-'
