#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the Windows build's unit tests under Wine, in a Wine prefix of the run's own, each offscreen
# with the toolkit's DLLs found through WINEPATH. Needs an X display (Wine opens one even for
# offscreen programs): run it under xvfb-run.
# Usage: wine-unit-tests.sh WINDOWS_BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "$1")
qt=$("$here/build-qt.sh" 2>/dev/null | tail -1)
shopt -s nullglob
tests=("$build"/test_*.exe)
[[ ${#tests[@]} -gt 0 ]] || { echo "no Windows tests in $build: run make windows" >&2; exit 1; }

source "$here/wine-prefix.sh"

WINEPATH="$(windows_path "$qt/bin");$(windows_path /usr/lib/gcc/x86_64-w64-mingw32/12-posix)"
WINEPATH+=";$(windows_path /usr/x86_64-w64-mingw32/lib)"
export WINEPATH
# Offscreen, the toolkit reads fonts from one folder only: the ones the Linux tests see.
mkdir -p "$prefix/fonts"
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf \
    /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$prefix/fonts/"
# Wine hands the program no QT_ variable: these reach it without the prefix.
export WINEQT_QPA_PLATFORM=offscreen WINEQT_PLUGIN_PATH="$(windows_path "$qt/plugins")"
export WINEQT_QPA_FONTDIR="$(windows_path "$prefix/fonts")"

failed=0
# run LABEL EXE SCALE [ARGUMENTS...]: one test program at a display scale (1: none).
run() {
    local label=$1 test=$2 scale=$3 status=0
    shift 3
    local log="$prefix/$label.txt"
    (
        cd "$build"
        [[ "$scale" == 1 ]] || export WINEQT_SCALE_FACTOR=$scale
        timeout 300 "$wine" "$test" "$@" -o "$(windows_path "$log"),txt" >/dev/null 2>&1
    ) || status=$?
    totals=$(tr -d '\r' <"$log" 2>/dev/null | grep '^Totals:' || echo "Totals: none (it wrote no result)")
    printf '%-28s %s (exit %d)\n' "$label" "$totals" "$status"
    if [[ $status -ne 0 ]]; then
        failed=1
        tr -d '\r' <"$log" 2>/dev/null | grep -E -A4 '^(FAIL!|QFATAL)' || true
    fi
}
for test in "${tests[@]}"; do
    name=$(basename "$test" .exe)
    case "$name" in
    # Its rules are those of a scaled screen.
    test_scaled_canvas) run "$name" "$test" 2 ;;
    test_tool_window)
        run "$name" "$test" 1
        # The captions keep their room at the display scales users run.
        for scale in 1.5 2; do
            run "${name}_scale_$scale" "$test" "$scale" captionsKeepTheirRoomAtLargerFonts layout
        done
        ;;
    *) run "$name" "$test" 1 ;;
    esac
done
exit $failed
