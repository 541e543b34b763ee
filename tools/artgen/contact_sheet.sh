#!/usr/bin/env bash
# Makes one PNG of the show's ten pictures, each labelled with its name and size, keyed pictures over the
# fog's sky blue (magenta cut away) and the font over dark and light halves.
# usage: contact_sheet.sh ARTGEN PICTURES_DIR OUT.png
#   ARTGEN: the built artgen, which names the show's pictures; PICTURES_DIR: its output, or TGAs from zpk unpack
set -euo pipefail
artgen=$1 pictures=$2 out=$3
names=$("$artgen" --names)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
convert=/usr/bin/convert

tiles=()
for name in $names; do
  picture="$work/$name.tga"
  "$convert" "$pictures/$name.tga" -auto-orient "$picture"
  size=$("$convert" "$picture" -format '%wx%h' info:)
  case $name in
    bigfont)
      # Coverage in alpha: shown over black on the left and white on the right.
      "$convert" "$picture" \( -size "$size" xc:black xc:white -crop 50%x100% -append +repage \
        -resize "$size!" \) +swap -compose over -composite -resize 512x "$work/$name.png" ;;
    tunnel)
      # Tiled four by four to show that it repeats without seams.
      "$convert" -size 128x128 tile:"$picture" -scale 200% "$work/$name.png" ;;
    a)
      "$convert" "$picture" -alpha off -scale 200% "$work/$name.png" ;;
    *)
      "$convert" "$picture" -alpha off -fill none -fuzz 0 -transparent '#ff00ff' \
        -background '#3fbbef' -flatten "$work/$name.png" ;;
  esac
  tiles+=(-label "$name ($size)" "$work/$name.png")
done
/usr/bin/montage "${tiles[@]}" -tile 4x -geometry '+8+8' -background '#202020' -fill white \
  -font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf -pointsize 14 "$out"
echo "$out"
