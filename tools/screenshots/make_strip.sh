#!/usr/bin/env bash
# Makes the README's strip: four screenshots (intro, title, tunnel, caption) from muzu-capture over the
# spectrogram of the sound the same capture rendered, with the scenes' spans marked on it.
# Usage: tools/screenshots/make_strip.sh [build folder, default build]   Writes tools/screenshots/strip.png.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
show="$build/show"
[ -x "$show/muzu-capture" ] || { echo "make_strip: no $show/muzu-capture; build first" >&2; exit 1; }
command -v sox >/dev/null || { echo "make_strip: sox is needed for the spectrogram" >&2; exit 1; }

# Frames (20 ms each): the intro picture fully in, the title's logo and strip, the tunnel at order 4,
# the caption after its flash.
frames=(80 1100 1520 3000)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shots=()
for frame in "${frames[@]}"; do
  echo "make_strip: capturing frame $frame" >&2
  (cd "$show" && ./muzu-capture --out "$work/$frame" --from "$frame" --to "$frame" --no-video >/dev/null 2>&1) ||
    { echo "make_strip: muzu-capture did not stop after frame $frame" >&2; exit 1; }
  shot=$(printf '%s/%s/frame-%05d.png' "$work" "$frame" "$frame")
  [ -f "$shot" ] || { echo "make_strip: frame $frame was not written" >&2; exit 1; }
  shots+=("$shot")
done
/usr/bin/montage "${shots[@]}" -tile 4x1 -geometry 320x240+3+0 -background black "$work/scenes.png"

# The whole show's sound, to the song's end (exit code 1), 0 to 8 kHz, as wide as the pictures.
(cd "$show" && ./muzu-capture --out "$work/song" --no-png --no-video >/dev/null 2>&1) || [ $? = 1 ] ||
  { echo "make_strip: the show's sound could not be captured" >&2; exit 1; }
audio="$work/song/audio.wav"
width=$(identify -format %w "$work/scenes.png")
height=180
sox "$audio" -n remix - rate 16k spectrogram -r -x "$width" -y "$height" -z 80 -o "$work/spectrum.png"
seconds=$(soxi -D "$audio")
# A scene starts at order N of the song, N x 64 rows of 0.12 s; the breakdown is the music's alone.
marks=()
for scene in "0 intro" "1 title" "3 tunnel" "4.5 breakdown" "5 climax: shake and strobe" "7 caption"; do
  order=${scene%% *} name=${scene#* }
  x=$(awk -v t="$(awk -v o="$order" 'BEGIN { print o * 7.68 }')" -v d="$seconds" -v w="$width" \
    'BEGIN { printf "%d", t / d * w }')
  marks+=(-stroke white -draw "line $x,0 $x,$height" -stroke none -annotate "+$((x + 4))+14" "$name")
done
/usr/bin/convert "$work/spectrum.png" -font DejaVu-Sans -fill white -pointsize 13 "${marks[@]}" \
  -undercolor black -annotate "+4+$((height - 6))" "the song: 0 to 8 kHz over $(printf '%.1f' "$seconds") s" \
  "$work/song.png"
/usr/bin/convert "$work/scenes.png" "$work/song.png" -background black -append -depth 8 "$here/strip.png"
echo "make_strip: wrote $here/strip.png" >&2
