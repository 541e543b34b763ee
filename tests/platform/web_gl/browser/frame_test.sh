#!/usr/bin/env bash
# One frame of the GL 1.1 layer in a real browser: frame_page.cpp compiled with emscripten (WebGL 2 only, no GL
# emulation), served from 127.0.0.1 and drawn by headless Chromium on SwiftShader; the pixels the page read
# back must be the ones GL 1.1 draws, within one level.
# usage: frame_test.sh SOURCE_DIR WORK_DIR LAYER_SOURCE...
set -euo pipefail
source_dir=$1 work=$2
shift 2
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work"
mkdir -p "$work"
export NODE_PATH=/usr/share/nodejs  # emscripten finds acorn there when node is not Debian's own
em++ -std=c++17 -O2 -Wall -Wextra -Werror -I"$source_dir" "$source_dir/tests/platform/web_gl/browser/frame_page.cpp" "$@" \
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -o "$work/frame_page.js"
cp "$source_dir/tests/platform/web_gl/browser/index.html" "$work/"

# The server picks a free port and says which.
python3 -u -m http.server --bind 127.0.0.1 --directory "$work" 0 >"$work/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
port=""
for _ in $(seq 50); do
  port=$(sed -n 's/.* port \([0-9]*\).*/\1/p' "$work/server.log" | head -1)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || fail "the page server did not start: $(cat "$work/server.log")"

# Root needs --no-sandbox; the virtual time lets the page load, compile and draw before the DOM is dumped.
timeout 120 chromium --headless --no-sandbox --use-angle=swiftshader --enable-unsafe-swiftshader \
  --virtual-time-budget=10000 --dump-dom "http://127.0.0.1:$port/index.html" >"$work/dom.html" 2>"$work/chromium.log" ||
  fail "chromium did not finish: $(tail -5 "$work/chromium.log")"
pixels=$(sed -n 's/.*data-pixels="\([^"]*\)".*/\1/p' "$work/dom.html")
echo "read back: $pixels"

# Red and green texels, then blue and white ones, modulated by (0.5, 1, 1); white three quarters into black fog.
expected="128 0 0 255,0 255 0 255,0 0 255 255,128 255 255 255,191 191 191 255,error 0"
awk -v got="$pixels" -v want="$expected" 'BEGIN {
  n = split(got, g, /[ ,]/); m = split(want, w, /[ ,]/)
  if (n != m) exit 1
  for (i = 1; i <= n; i++) {
    if (w[i] ~ /^[0-9]+$/) { d = g[i] - w[i]; if (d > 1 || d < -1) exit 1 }
    else if (g[i] != w[i]) exit 1
  }
}' || fail "the page read back \"$pixels\" instead of \"$expected\""
echo "the frame is GL 1.1's"
