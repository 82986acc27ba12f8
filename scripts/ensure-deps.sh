#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Tavrin need, but only those that
# are missing. Usage: ensure-deps.sh build|test
set -euo pipefail

build_pkgs=(cmake ninja-build g++ make dpkg-dev qt6-base-dev libx11-dev libxext-dev libpng-dev fonts-wqy-microhei
    fonts-dejavu-core)
test_pkgs=(xvfb xauth trayer openbox xdotool x11-utils x11-xserver-utils imagemagick xclip
    desktop-file-utils scrot)

case "${1:-build}" in
build) wanted=("${build_pkgs[@]}") ;;
test) wanted=("${build_pkgs[@]}" "${test_pkgs[@]}") ;;
*) echo "usage: $0 build|test" >&2; exit 2 ;;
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
export DEBIAN_FRONTEND=noninteractive
if ! { "${sudo[@]}" apt-get update -q && \
       "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"; }; then
    echo "Installing failed. These packages are needed: ${missing[*]}" >&2
    exit 1
fi
