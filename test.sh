#!/usr/bin/env bash
# Sets up, builds and runs every test (in the same build folder as ./run.sh, with the tests turned on).
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh test
cmake -S . -B build -G Ninja -DMUZU_TESTS=ON
cmake --build build
ctest --test-dir build --output-on-failure -j2
