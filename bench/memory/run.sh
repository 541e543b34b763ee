#!/usr/bin/env bash
# The live show's resident memory in the tunnel against the smallest SDL window with a GL context on the same Mesa
# and X server (muzu_gl_window), the two side by side under Xvfb. Prints both resident sizes and what they are made
# of (anonymous memory, mapped files, shared memory), then both by where the pages lie: the C library's heap, other
# anonymous memory, LLVM (which llvmpipe compiles its shaders with), the GL driver, the module player, other files.
# Target: the show at most 16 MiB above the window.
#   bench/memory/run.sh [SHOW_DIR [GL_WINDOW]]  (SHOW_DIR: build/show, GL_WINDOW: build/bench/memory/muzu_gl_window)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
show_dir=$(cd "${1:-$here/../../build/show}" && pwd)
gl_window=$(realpath "${2:-$here/../../build/bench/memory/muzu_gl_window}")
[ -x "$show_dir/muzu" ] || { echo "no muzu in $show_dir: build first" >&2; exit 1; }
[ -x "$gl_window" ] || { echo "no $gl_window: build muzu_gl_window first" >&2; exit 1; }

source "$here/../../tests/live/x_session.sh"
start_xvfb 1280x800
copy_show "$show_dir"
start_show
SDL_AUDIODRIVER=dummy "$gl_window" >"$work/gl_window.log" 2>&1 &
gl_window_pid=$!
trap 'kill "$gl_window_pid" 2>/dev/null || true; end_session' EXIT

wait_for 15 has_window "^_^" || { echo "the show asked nothing" >&2; cat "$work/show.log" >&2; exit 1; }
focus "$(top_window "^_^")"
xdotool key Escape  # No: windowed, 640 by 480 like the baseline's window
wait_for 15 has_window " vorka muzu?" || { echo "the show opened no window" >&2; exit 1; }
# The tunnel runs from order 3 (23 s) to the caption (54 s).
sleep 30
running || { echo "the show ended before the tunnel" >&2; cat "$work/show.log" >&2; exit 1; }
kill -0 "$gl_window_pid" 2>/dev/null || { echo "the GL window ended" >&2; cat "$work/gl_window.log" >&2; exit 1; }

# The show runs under setsid; its pid is that of the session's leader, which exec made the show itself.
kilobytes() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"; }
report() {  # report NAME PID
  printf '  %-28s %8.1f MiB   (anonymous %.1f, files %.1f, shared %.1f)\n' "$1" \
    "$(awk -v k="$(kilobytes "$2" VmRSS)" 'BEGIN { print k / 1024 }')" \
    "$(awk -v k="$(kilobytes "$2" RssAnon)" 'BEGIN { print k / 1024 }')" \
    "$(awk -v k="$(kilobytes "$2" RssFile)" 'BEGIN { print k / 1024 }')" \
    "$(awk -v k="$(kilobytes "$2" RssShmem)" 'BEGIN { print k / 1024 }')"
}
echo "resident memory under Xvfb 1280x800, the show windowed in the tunnel (30 s in)"
report "SDL window with a GL context" "$gl_window_pid"
report "the show" "$show_pid"
awk -v show="$(kilobytes "$show_pid" VmRSS)" -v window="$(kilobytes "$gl_window_pid" VmRSS)" 'BEGIN {
  above = (show - window) / 1024
  printf "  the show holds %.1f MiB more (target at most 16: %s)\n", above, above <= 16 ? "met" : "missed" }'

# Resident kilobytes by where the pages lie, from the process's memory map.
by_place() {
  awk '/^[0-9a-f]+-[0-9a-f]+ / { path = $6; place = "other files"
         if (path == "[heap]") place = "heap"
         else if (path == "" || path ~ /^\[/) place = "other anonymous"
         else if (path ~ /libLLVM/) place = "LLVM"
         else if (path ~ /\/dri\/|libgallium|libglapi|libGLX_mesa/) place = "GL driver"
         else if (path ~ /libopenmpt/) place = "module player" }
       /^Rss:/ { kb[place] += $2 }
       END { for (p in kb) print p "\t" kb[p] }' "/proc/$1/smaps"
}
echo "  by place (MiB)                   window     show     more"
join -t $'\t' -a1 -a2 -e 0 -o 0,1.2,2.2 <(by_place "$gl_window_pid" | sort) <(by_place "$show_pid" | sort) |
  awk -F'\t' '{ printf "    %-28s %8.1f %8.1f %8.1f\n", $1, $2 / 1024, $3 / 1024, ($3 - $2) / 1024 }'

focus "$(top_window " vorka muzu?")"
xdotool key Escape
wait_for 5 bash -c "! kill -0 $show_pid 2>/dev/null" || true
