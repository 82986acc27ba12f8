#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a Windows test script against the Windows build named by TAVRIN_WINDOWS_BUILD (default:
# build-windows beside the sources), on a private X server, as Wine needs one. Without that build
# the test is skipped (exit 77), unless TAVRIN_REQUIRE_WINDOWS says it must be there.
# Usage: run-under-x.sh SCRIPT
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${TAVRIN_WINDOWS_BUILD:-$here/../../build-windows}
if [[ ! -f "$build/tavrin.exe" ]]; then
    echo "No Windows build in $build (make windows makes it)." >&2
    [[ -n "${TAVRIN_REQUIRE_WINDOWS:-}" ]] && exit 1
    exit 77
fi
exec xvfb-run -a -s "-screen 0 1280x800x24" "$1" "$build"
