#!/usr/bin/env bash
# Builds the live program and muzu-capture with AddressSanitizer and UndefinedBehaviorSanitizer in their own
# build folder (only those two), then runs the live end-to-end scenarios three times each under Xvfb and the
# capture three times. A sanitizer report ends a program with exit code 86, which no scenario accepts.
# usage: ways_out.sh SOURCE_DIR BUILD_DIR SHOW_DIR X11_PROBE SONG_END_MODULE FIXTURE_SHOW_DIR
set -euo pipefail
source_dir=$1 build=$2 show_dir=$3 probe=$4 song_end_module=$5 fixture_show_dir=$6
readonly rounds=3
readonly scenarios=(windowed fullscreen close destroyed signal interrupt song-end question-signal)

started=$SECONDS
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DCMAKE_CXX_FLAGS="$sanitizers" -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" >/dev/null
nice cmake --build "$build" --target muzu muzu-capture -j2 | tail -n 1
echo "built in $((SECONDS - started)) s"

# Leaks count as findings too, but for those of system libraries. apitrace (the song-end scenario) preloads
# its GL wrapper ahead of the runtime.
export ASAN_OPTIONS=exitcode=86:detect_leaks=1:verify_asan_link_order=0
export LSAN_OPTIONS=suppressions=$(cd "$(dirname "$0")" && pwd)/leaks.supp:print_suppressions=0
export UBSAN_OPTIONS=exitcode=86:halt_on_error=1:print_stacktrace=1

for round in $(seq "$rounds"); do
  for scenario in "${scenarios[@]}"; do
    "$source_dir/tests/live/e2e.sh" "$scenario" "$build/show/muzu" "$show_dir" "$probe" "$song_end_module" >/dev/null ||
      { echo "FAIL: $scenario, round $round" >&2; exit 1; }
  done
  out=$(mktemp -d)
  code=0
  (cd "$fixture_show_dir" && "$build/show/muzu-capture" --out "$out" --no-video >"$out.log" 2>&1) || code=$?
  [ "$code" = 1 ] || { cat "$out.log" >&2; rm -rf "$out" "$out.log"; echo "FAIL: capture, round $round: exit code $code, not 1" >&2; exit 1; }
  rm -rf "$out" "$out.log"
  echo "round $round: ${scenarios[*]} capture: ok"
done
echo "no sanitizer findings; $((SECONDS - started)) s in all"
