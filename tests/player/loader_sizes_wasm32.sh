#!/usr/bin/env bash
# The loader's size checks in the page's 32-bit build: the given sources compiled with emscripten, run by node.
# usage: loader_sizes_wasm32.sh SOURCE_DIR WORK_DIR SOURCE...
set -euo pipefail
source_dir=$1 work=$2
shift 2
command -v em++ >/dev/null || { echo "FAIL: em++ is missing; ./setup.sh test installs emscripten" >&2; exit 1; }
command -v node >/dev/null || { echo "FAIL: node is missing; ./setup.sh test installs it" >&2; exit 1; }
mkdir -p "$work"
export NODE_PATH=/usr/share/nodejs  # emscripten finds acorn there when node is not Debian's own
# One file holding the module, so that node needs no fetch of a .wasm beside it.
em++ -std=c++17 -O1 -Wall -Wextra -Werror -I"$source_dir" "$@" -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 \
  -sENVIRONMENT=node -sSINGLE_FILE=1 -o "$work/loader_sizes_test.js"
node "$work/loader_sizes_test.js"
