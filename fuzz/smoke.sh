#!/usr/bin/env bash
# Builds the fuzz targets with clang in their own build folder and runs each for a few seconds on seeds
# made from the show's packed files and their unpacked pictures.
# usage: smoke.sh CLANGXX BUILD_DIR SHOW_DIR PICTURES_DIR FIXTURE_DIR
set -euo pipefail
clangxx=$1 build=$2 show=$3 pictures=$4 fixtures=$5
here=$(cd "$(dirname "$0")" && pwd)

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$clangxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j2

"$here/seeds.sh" "$build/seeds" "$show" "$pictures" "$fixtures"
for target in expand_fuzz loader_fuzz tga_fuzz xm_player_fuzz; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  echo "== $target"
  "$build/$target" -max_total_time=5 -rss_limit_mb=2048 -max_len=1100000 "$corpus" "$build/seeds/$target" 2>&1 | tail -n 3
done
