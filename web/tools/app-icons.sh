#!/usr/bin/env bash
# Writes the web app's icons, SITE_DIR/icon-192.png and icon-512.png, from the program's icon.
#
#   web/tools/app-icons.sh SITE_DIR
#
# The program's icon is 32 × 32 pixel art; as on the desktop, each pixel becomes a square block
# (nearest neighbour, 6 and 16 times), so the icons keep its 12 colours exactly. Needs
# ImageMagick's convert. The PNGs carry no date, so the same icon makes the same bytes.
set -euo pipefail
cd "$(dirname "$0")/../.."
site=${1:?usage: web/tools/app-icons.sh SITE_DIR}
command -v convert >/dev/null || { echo "app-icons: needs ImageMagick (imagemagick)" >&2; exit 1; }
mkdir -p "$site"
for size in 192 512; do
    convert assets/icons/input-window.xpm -filter point -resize "${size}x${size}" -strip \
        -define png:exclude-chunks=date,time "PNG32:$site/icon-$size.png"
done
