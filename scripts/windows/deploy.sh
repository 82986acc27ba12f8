#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts the Windows program together with exactly what it loads: the DLLs its import tables name
# (followed through every DLL found, the system's own left to the system), the toolkit's plugins
# for the Windows desktop, its style and the picture formats it writes, and the toolkit's Chinese
# texts. Then the portable zip and the installer.
# Usage: deploy.sh BUILD_DIR QT_PREFIX
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$1
qt=$2
version=$(sed -n 's/^project(Tavrin VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
out="$build/Tavrin"
rm -rf "$out"
mkdir -p "$out/plugins/platforms" "$out/plugins/styles" "$out/plugins/imageformats" \
    "$out/translations"

search=("$qt/bin" /usr/lib/gcc/x86_64-w64-mingw32/12-posix /usr/x86_64-w64-mingw32/lib
    /usr/x86_64-w64-mingw32/bin)
objdump=x86_64-w64-mingw32-objdump

find_dll() {
    local name=$1 dir
    for dir in "${search[@]}"; do
        # The import tables name DLLs in any case.
        local found
        found=$(find "$dir" -maxdepth 1 -iname "$name" -print -quit 2>/dev/null)
        [[ -n "$found" ]] && { echo "$found"; return 0; }
    done
    return 1
}

declare -A copied=()
bring() {
    local file=$1 dll path
    while read -r dll; do
        [[ -n "${copied[${dll,,}]:-}" ]] && continue
        path=$(find_dll "$dll") || continue # a DLL of the system's own
        copied[${dll,,}]=1
        cp "$path" "$out/"
        bring "$path"
    done < <("$objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p')
}

cp "$build/tavrin.exe" "$out/"
cp "$qt/plugins/platforms/qwindows.dll" "$out/plugins/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$out/plugins/styles/"
for format in qjpeg qico; do
    [[ -f "$qt/plugins/imageformats/$format.dll" ]] &&
        cp "$qt/plugins/imageformats/$format.dll" "$out/plugins/imageformats/"
done
for file in "$out/tavrin.exe" "$out"/plugins/*/*.dll; do
    bring "$file"
done
cp /usr/share/qt6/translations/qtbase_zh_CN.qm "$out/translations/"
cat >"$out/qt.conf" <<'CONF'
[Paths]
Prefix = .
Plugins = plugins
Translations = translations
CONF
cp "$root/LICENSE" "$out/LICENSE.txt"
cp "$root/README.md" "$out/README.md"

# Stripped as a package would be: the debugging sections are most of the toolkit's size.
find "$out" -iname '*.dll' -o -iname '*.exe' | xargs x86_64-w64-mingw32-strip --strip-unneeded

zip_file="$build/tavrin-$version-windows-x64.zip"
rm -f "$zip_file"
(cd "$build" && zip -q -r -X "$zip_file" Tavrin)
installer="$build/tavrin-$version-windows-x64-setup.exe"
makensis -V2 -DVERSION="$version" -DROOT="$root" -DSOURCE="$out" -DOUTFILE="$installer" \
    "$root/assets/windows/tavrin.nsi" >&2
echo "$zip_file"
echo "$installer"
