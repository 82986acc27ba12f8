#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Draws the program icon: a frozen screen with a red scribble and a yellow pen, 32 by 32, 24-bit,
# and the same at the icon theme's other sizes.
# Run by hand after changing the artwork; the results are kept in the repository.
set -euo pipefail
cd "$(dirname "$0")"
convert -size 32x32 xc:'#1d3557' \
    -fill '#f1faee' -stroke '#a8dadc' -draw 'rectangle 3,5 28,24' \
    -fill none -stroke '#e63946' -strokewidth 2 -draw 'bezier 6,19 10,9 14,21 19,12' \
    -stroke '#1d3557' -strokewidth 1 -fill '#ffb703' -draw 'polygon 19,22 27,10 30,13 22,25' \
    -fill '#1d3557' -draw 'polygon 19,22 22,25 18,27' \
    -fill '#8d99ae' -stroke none -draw 'rectangle 12,26 19,28' \
    -type TrueColor -define png:color-type=2 PNG24:tavrin.png
convert tavrin.png -define icon:auto-resize=32 tavrin.ico

# The other sizes of the icon theme, from the same drawing made at 256 by 256.
mkdir -p icons
convert -size 256x256 xc:'#1d3557' \
    -fill '#f1faee' -stroke '#a8dadc' -strokewidth 1 -draw 'scale 8,8 rectangle 3.5,5.5 28.5,24.5' \
    -fill none -stroke '#e63946' -strokewidth 2 -draw 'scale 8,8 bezier 6,19 10,9 14,21 19,12' \
    -stroke '#1d3557' -strokewidth 1 -fill '#ffb703' -draw 'scale 8,8 polygon 19,22 27,10 30,13 22,25' \
    -fill '#1d3557' -draw 'scale 8,8 polygon 19,22 22,25 18,27' \
    -fill '#8d99ae' -stroke none -draw 'scale 8,8 rectangle 12,26 20,29' \
    -type TrueColor PNG24:icons/tavrin-256.png
for size in 16 22 24 48 64 128; do
    convert icons/tavrin-256.png -resize ${size}x${size} -type TrueColor PNG24:icons/tavrin-$size.png
done
