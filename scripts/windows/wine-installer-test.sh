#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows installer under Wine, in a prefix of the run's own: a silent install puts the
# program with everything it loads into Program Files\Tavrin, its Start-menu entry and its entry
# among the installed programs; the uninstaller takes all of it away again.
# Needs an X display: run it under xvfb-run. Usage: wine-installer-test.sh WINDOWS_BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
setup=$(ls "$build"/tavrin-*-windows-x64-setup.exe | head -1)
source "$(dirname "$0")/wine-prefix.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }
settle() { /usr/lib/wine/wineserver -w; }
installed="$prefix/drive_c/Program Files/Tavrin"
link="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tavrin.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tavrin'

"$wine" "$setup" /S || fail "the installer ended with status $?"
settle
# Exactly what the portable folder holds, and the uninstaller.
expected=$(cd "$build/Tavrin" && find . -type f | sort)
actual=$(cd "$installed" && find . -type f ! -name uninstall.exe | sort)
[[ "$expected" == "$actual" ]] || fail "installed files differ from the program's folder"
[[ -f "$installed/uninstall.exe" ]] || fail "no uninstaller"
[[ -f "$link" ]] || fail "no Start-menu entry"
"$wine" reg query "$key" /v DisplayName 2>/dev/null | grep -q Tavrin || fail "not among the installed programs"
echo "installed: $(echo "$actual" | wc -l) files, the Start-menu entry, the programs' entry"

"$wine" "C:\\Program Files\\Tavrin\\uninstall.exe" /S || fail "the uninstaller ended with status $?"
settle
# The uninstaller runs from a copy of itself: wait until its work shows.
for _ in $(seq 1 100); do
    [[ ! -e "$installed" ]] && break
    sleep 0.1
done
[[ ! -e "$installed" ]] || fail "the program's folder is still there"
[[ ! -e "$link" ]] || fail "the Start-menu entry is still there"
if "$wine" reg query "$key" >/dev/null 2>&1; then
    fail "still among the installed programs"
fi
echo "uninstalled: nothing left"
