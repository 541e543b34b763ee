#!/usr/bin/env bash
# Sets up, builds and runs the show from its folder (build/show). Builds no tests: it needs only "./setup.sh run".
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh run
cmake -S . -B build -G Ninja -DMUZU_TESTS=OFF
cmake --build build
cd build/show
exec ./muzu
