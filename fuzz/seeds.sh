#!/usr/bin/env bash
# Seed corpora for the fuzz targets: the show's packed files for the expansion and the loader, and the
# unpacked pictures for the TGA decoder, the song and the test modules for the module player.
# usage: seeds.sh OUT_DIR SHOW_DIR PICTURES_DIR FIXTURE_DIR
set -euo pipefail
out=$1 show=$2 pictures=$3 fixtures=${4:-}
mkdir -p "$out/expand_fuzz" "$out/loader_fuzz" "$out/tga_fuzz" "$out/xm_player_fuzz"
for packed in "$show"/bigfont.lzw "$show"/pics/*.zpk; do
  [ -f "$packed" ] || continue
  cp "$packed" "$out/expand_fuzz/"
  cp "$packed" "$out/loader_fuzz/"
done
# The six-byte stream that expands to "AAA".
printf '\x04\x11\x00\xff\xf0\x00' > "$out/expand_fuzz/aaa"
printf '\x04\x11\x00\xff\xf0\x00' > "$out/loader_fuzz/aaa"
for picture in "$pictures"/*.tga; do
  [ -f "$picture" ] && cp "$picture" "$out/tga_fuzz/"
done
for module in "$show"/plonkk.xm ${fixtures:+"$fixtures"/*.xm}; do
  [ -f "$module" ] && cp "$module" "$out/xm_player_fuzz/"
done
exit 0
