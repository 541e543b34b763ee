#!/usr/bin/env bash
# Builds the show for 64-bit Windows from this checkout: dist/muzu-win64/ (muzu.exe, bigfont.lzw, pics/, plonkk.xm,
# LICENSE) and dist/muzu-win64.zip. The data comes from the same tools as the Linux build, run on this machine.
set -euo pipefail

root="$(cd "$(dirname "$0")" && pwd)"
source "$root/tools/dist/show_data.sh"
native="$root/build-windows/native" cross="$root/build-windows/cross" out="$root/dist"
start_build cross "the folder of the Windows build" muzu-win64 "$@"

cmake -S "$root" -B "$cross" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release
nice cmake --build "$cross" --target muzu

dist="$out/muzu-win64"
rm -rf "$dist"
mkdir -p "$dist"
cp "$cross/show/muzu.exe" "$dist/"
copy_show_data "$native" "$dist"
zip_folder "$out" muzu-win64
echo "Written: $dist/ and $out/muzu-win64.zip"
