#!/usr/bin/env bash
# Builds the show for 64-bit Windows from this checkout: dist/muzu-win64/ (muzu.exe, bigfont.lzw, pics/, plonkk.xm,
# LICENSE) and dist/muzu-win64.zip. The data comes from the same tools as the Linux build, run on this machine.
set -euo pipefail

usage() {
  cat <<'USAGE'
usage: ./windows.sh [--native BUILD_DIR] [--cross BUILD_DIR] [--out DIR]
  --native  a native build folder to make the data with (default build-windows/native; one already built,
            such as ./test.sh's build, saves the time of building the tools again)
  --cross   the folder of the Windows build (default build-windows/cross)
  --out     where muzu-win64/ and muzu-win64.zip are written (default dist)
USAGE
}

root="$(cd "$(dirname "$0")" && pwd)"
native="$root/build-windows/native"
cross="$root/build-windows/cross"
out="$root/dist"
source "$root/tools/dist/build_options.sh"
parse_build_options cross "$@"

source "$root/tools/dist/show_data.sh"
"$root/setup.sh" windows
build_show_data "$native"

cmake -S "$root" -B "$cross" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release
nice cmake --build "$cross" --target muzu

dist="$out/muzu-win64"
rm -rf "$dist"
mkdir -p "$dist"
cp "$cross/show/muzu.exe" "$dist/"
copy_show_data "$native" "$dist"
zip_folder "$out" muzu-win64
echo "Written: $dist/ and $out/muzu-win64.zip"
