#!/usr/bin/env bash
# Makes the README's strip of four screenshots (intro, title, tunnel, caption) with muzu-capture.
# Usage: tools/screenshots/make_strip.sh [build folder, default build]   Writes tools/screenshots/strip.png.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)
show="$build/show"
[ -x "$show/muzu-capture" ] || { echo "make_strip: no $show/muzu-capture; build first" >&2; exit 1; }

# Frames (20 ms each): the intro picture fully in, the title's logo and strip, the tunnel at order 4,
# the caption after its flash.
frames=(80 1100 1520 3000)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shots=()
for frame in "${frames[@]}"; do
  echo "make_strip: capturing frame $frame" >&2
  (cd "$show" && ./muzu-capture --out "$work/$frame" --from "$frame" --to "$frame" --no-video >/dev/null 2>&1) ||
    true  # the show ends with exit code 1 at the song's end
  shot=$(printf '%s/%s/frame-%05d.png' "$work" "$frame" "$frame")
  [ -f "$shot" ] || { echo "make_strip: frame $frame was not written" >&2; exit 1; }
  shots+=("$shot")
done
/usr/bin/montage "${shots[@]}" -tile 4x1 -geometry 320x240+3+0 -background black "$here/strip.png"
echo "make_strip: wrote $here/strip.png" >&2
