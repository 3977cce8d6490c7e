#!/usr/bin/env bash
# Draws the application icon (a pharmacy cross on the brand green, rounded
# corners) and writes every size the program and its packaging use.
set -euo pipefail
cd "$(dirname "$0")/../icons"
# Neither set-up installs ImageMagick: say so before anything is written.
if ! convert -version 2>/dev/null | grep -q ImageMagick || ! command -v python3 >/dev/null; then
  echo "ImageMagick or Python 3 is missing: install imagemagick and python3 (apt-get install)." >&2
  exit 1
fi
base=$(mktemp --suffix=.png)
trap 'rm -f "$base"' EXIT
convert -size 512x512 xc:none \
  -fill '#263f35' -draw 'roundrectangle 0,0 511,511 96,96' \
  -fill white -draw 'rectangle 200,96 311,415' -draw 'rectangle 96,200 415,311' \
  "$base"
convert "$base" -resize 32x32 32x32.png
convert "$base" -resize 128x128 128x128.png
convert "$base" -resize 256x256 128x128@2x.png
convert "$base" \( -clone 0 -resize 32x32 \) \( -clone 0 -resize 16x16 \) \( -clone 0 -resize 24x24 \) \
  \( -clone 0 -resize 48x48 \) \( -clone 0 -resize 64x64 \) \( -clone 0 -resize 256x256 \) -delete 0 icon.ico
convert "$base" -resize 128x128 "$base.128.png"
# ImageMagick cannot write ICNS: the container is a magic, a length and
# typed PNG entries (ic07 = 128 px, ic09 = 512 px).
python3 - "$base.128.png" "$base" <<'PY'
import struct, sys
entries = b""
for kind, path in (("ic07", sys.argv[1]), ("ic09", sys.argv[2])):
    data = open(path, "rb").read()
    entries += kind.encode() + struct.pack(">I", len(data) + 8) + data
open("icon.icns", "wb").write(b"icns" + struct.pack(">I", len(entries) + 8) + entries)
PY
rm -f "$base.128.png"
# The window icon's raw pixels, compiled into the program.
convert 32x32.png -depth 8 rgba:32x32.rgba
