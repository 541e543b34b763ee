#!/usr/bin/env bash
# Measures the web page in Debian's Chromium (WebGL through SwiftShader) and Firefox ESR, each that the machine has,
# one after the other, each headful under an Xvfb 1280x800 of its own with its sound to a PulseAudio null sink: the
# size of the page's folder, the time from loading to the question on 127.0.0.1, from the answer to the sound,
# and the frame pacing of the windowed 640x480 show (intervals between frames handed to the browser: median, 99th
# percentile, frames per second) over SECONDS from the title scene on. bench/live/run.sh measures the native show
# the same way, for a side-by-side comparison.
#   bench/web/run.sh [DIST_DIR [SECONDS [NODE_MODULES_DIR]]]
#   (DIST_DIR: dist/muzu-web, SECONDS: 20, NODE_MODULES_DIR: build/tests/web/node/node_modules, where ./test.sh's
#    npm ci puts puppeteer-core)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dist=$(cd "${1:-$here/../../dist/muzu-web}" && pwd)
seconds=${2:-20}
node_modules=$(cd "${3:-$here/../../build/tests/web/node/node_modules}" && pwd)
[ -f "$dist/muzu.wasm" ] || { echo "no muzu.wasm in $dist: run ./web.sh first" >&2; exit 1; }

echo "  dist/muzu-web: $(du -sb "$dist" | cut -f1) bytes"
for engine in chromium firefox; do
  command -v "$([ $engine = firefox ] && echo firefox-esr || echo chromium)" >/dev/null || continue
  # Each browser with an X server, a sound server and a web server of its own.
  (
    source "$here/../../tests/live/x_session.sh"
    http_pid=""
    trap '[ -n "$http_pid" ] && kill "$http_pid"; end_session' EXIT
    start_xvfb 1280x800
    start_sound_server || { echo "the sound server did not start" >&2; exit 1; }
    python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$dist" >"$work/http.log" 2>&1 &
    http_pid=$!
    wait_for 10 grep -q "port [0-9]" "$work/http.log" || { echo "the web server did not start" >&2; exit 1; }
    port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$work/http.log" | head -n1)
    echo "web page, windowed, ${seconds} s in $engine under Xvfb 1280x800 ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
    HOME=$work node "$here/measure.mjs" "$engine" "http://127.0.0.1:$port/" "$seconds" "$node_modules" "$work"
  )
done
