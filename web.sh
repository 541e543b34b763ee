#!/usr/bin/env bash
# Builds the show as a web page from this checkout: dist/muzu-web/ (index.html, muzu.js, muzu.wasm, muzu-sound.js,
# bigfont.lzw, pics/, plonkk.xm, LICENSE) and dist/muzu-web.zip, for any static file server. The data comes from
# the same tools as the Linux build, run on this machine; the program is compiled with Debian's emscripten.
set -euo pipefail

root="$(cd "$(dirname "$0")" && pwd)"
source "$root/tools/dist/show_data.sh"
native="$root/build-web/native" web="$root/build-web/page" out="$root/dist"
start_build web "the folder of the emscripten build" muzu-web "$@"

# Emscripten's JavaScript steps need acorn, which a node other than Debian's does not find on its own.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
emcmake cmake -S "$root" -B "$web" -G Ninja -DCMAKE_BUILD_TYPE=Release
nice cmake --build "$web" --target muzu

dist="$out/muzu-web"
rm -rf "$dist"
mkdir -p "$dist"
cp "$web/show/index.html" "$web/show/muzu.js" "$web/show/muzu.wasm" "$web/show/muzu-sound.js" "$dist/"
copy_show_data "$native" "$dist"
zip_folder "$out" muzu-web
echo "Written: $dist/ and $out/muzu-web.zip ($(du -sk "$dist" | cut -f1) KiB); serve it with"
echo "  python3 -m http.server --directory $dist"
