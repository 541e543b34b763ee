#!/usr/bin/env bash
# Sets up, builds and runs the show from its folder (build/show).
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh run
cmake -S . -B build -G Ninja
cmake --build build
cd build/show
exec ./muzu
