#!/bin/sh
# Renders the icon's PNG sizes for the desktop and the Windows program's
# icon from kingfisher.svg (rsvg-convert from librsvg2-bin, convert from
# imagemagick). Run it after changing the drawing and commit what it writes.
set -eu
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" kingfisher.svg -o "kingfisher-$size.png"
done
convert kingfisher-16.png kingfisher-32.png kingfisher-48.png kingfisher-256.png \
    -strip kingfisher.ico
