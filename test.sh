#!/usr/bin/env bash
# Sets up, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh test
cmake -S . -B build -G Ninja
cmake --build build
ctest --test-dir build --output-on-failure -j2
