# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the Wine scripts: a Wine prefix of the run's own, made ready, and gone with the run.
# Sets wine (the program) and prefix; defines windows_path.
wine=/usr/lib/wine/wine64
[[ -x "$wine" ]] || { echo "wine64 is not installed" >&2; exit 1; }
prefix=$(mktemp -d "${TMPDIR:-/tmp}/tavrin-wine-XXXXXX")
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    /usr/lib/wine/wineserver -k 2>/dev/null || true
    rm -rf "$prefix"
}
trap cleanup EXIT
"$wine" wineboot -i >/dev/null 2>&1
/usr/lib/wine/wineserver -w
windows_path() { "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }
