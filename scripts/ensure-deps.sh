#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running and testing Tavrin need, but only those that
# are missing. Usage: ensure-deps.sh build|test|windows
# The test packages are those of scripts/external-programs.txt, the one list of outside programs
# that the tests, the demo and the benchmarks run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

build_pkgs=(cmake ninja-build g++ make dpkg-dev qt6-base-dev libx11-dev libxext-dev libxfixes-dev libxcb1-dev libxtst-dev libxres-dev libwayland-dev plasma-wayland-protocols zlib1g-dev
    qt6-translations-l10n qt6-tools-dev qt6-l10n-tools qt6-wayland fonts-wqy-microhei fonts-dejavu-core)
mapfile -t test_pkgs < <(awk '!/^[[:space:]]*#/ && NF >= 2 { print $2 }' \
    "$here/external-programs.txt" | sort -u)
# Libraries the listed programs need but do not depend on themselves: plasmashell's Wayland
# platform plugin (Qt 5); LibreOffice's GTK window system plugin, without which a slide show
# under a plain X server never paints.
test_pkgs+=(qtwayland5 libreoffice-gtk3)

# The Windows build: the mingw-w64 cross compilers, zlib for them, Wine to run what they build,
# and NSIS for the installer (Qt for mingw is built from Debian's source, see
# scripts/windows/build-qt.sh).
windows_pkgs=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
    libz-mingw-w64-dev wine64 nsis zip)

case "${1:-build}" in
build) wanted=("${build_pkgs[@]}") ;;
test) wanted=("${build_pkgs[@]}" "${test_pkgs[@]}" "${windows_pkgs[@]}") ;;
windows) wanted=("${build_pkgs[@]}" "${windows_pkgs[@]}") ;;
*) echo "usage: $0 build|test|windows" >&2; exit 2 ;;
esac

missing=()
for pkg in "${wanted[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
    sudo=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    sudo=(sudo -n)
else
    echo "Cannot install packages without root. Please run:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
fi

# Another install may hold the package manager's lock: wait for it rather than fail at once.
lock_wait_s=300
apt() {
    local deadline=$((SECONDS + lock_wait_s)) log
    log=$(mktemp)
    while true; do
        # pipefail (set above) makes the pipeline fail when apt-get does.
        if "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=$lock_wait_s "$@" 2>&1 | tee "$log"; then
            rm -f "$log"
            return 0
        fi
        if grep -qi "could not get lock\|unable to acquire\|lock-frontend\|is another process using it" "$log" \
            && ((SECONDS < deadline)); then
            echo "The package manager is busy with another install; waiting for it..."
            sleep 5
            continue
        fi
        rm -f "$log"
        return 1
    done
}

export DEBIAN_FRONTEND=noninteractive
if ! { apt update -q && apt install -y -q --no-install-recommends "${missing[@]}"; }; then
    echo "Installing failed. These packages are needed: ${missing[*]}" >&2
    echo "Install them with: apt-get install ${missing[*]}" >&2
    exit 1
fi
