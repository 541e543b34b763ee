#!/usr/bin/env bash
# Runs the live show under Xvfb for a while and reports its frame pacing and CPU use: the frame intervals'
# median and 99th percentile, frames per second, and CPU seconds used per second (the show and the X server).
# Targets: 50 frames per second, median 20 ms, 99th percentile at most 22 ms, the show well below one core.
#   bench/live/run.sh [--fullscreen] [--raised] [SHOW_DIR [SECONDS]]  (SHOW_DIR: build/show, SECONDS: 20)
# --raised runs the show and its X server at nice -15 (root only), to see their own pacing on a machine busy
# with other work.
# The show writes its swap times to the file named by MUZU_FRAME_LOG.
set -euo pipefail

answer=Escape mode=windowed
if [ "${1:-}" = --fullscreen ]; then answer=Return mode=fullscreen; shift; fi
launch=(./muzu)
if [ "${1:-}" = --raised ]; then launch=(nice -n -15 ./muzu) mode="$mode, raised priority"; shift; fi
show_dir=$(cd "${1:-$(dirname "$0")/../../build/show}" && pwd)
seconds=${2:-20}
[ -x "$show_dir/muzu" ] || { echo "no muzu in $show_dir: build first" >&2; exit 1; }

source "$(dirname "$0")/../../tests/live/x_session.sh"
start_xvfb 1280x800
[ ${#launch[@]} -gt 1 ] && renice -n -15 -p "$xvfb_pid" >/dev/null
copy_show "$show_dir"
# In memory where there is a memory file system: a write stalled behind other programs' disk writes would
# show up as a late frame.
frames_log=$(mktemp -p /dev/shm muzu-frames.XXXXXX 2>/dev/null || mktemp -p "$work")
trap 'rm -f "$frames_log"; end_session' EXIT
export MUZU_FRAME_LOG=$frames_log
start_show "${launch[@]}"

wait_window() { wait_for 15 has_window "$1" || { echo "no window \"$1\"" >&2; exit 1; }; }
# Clock ticks of CPU (user + system) a process has used so far.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

wait_window "^_^"
focus "$(top_window "^_^")"
xdotool key "$answer"
wait_window " vorka muzu?"
sleep 1  # past start-up

start_us=$(($(date +%s%N) / 1000))
first_frame=$(($(wc -l <"$frames_log") + 1))
show_start=$(cpu_ticks "$show_pid") xvfb_start=$(cpu_ticks "$xvfb_pid")
sleep "$seconds"
end_us=$(($(date +%s%N) / 1000))
last_frame=$(wc -l <"$frames_log")
show_end=$(cpu_ticks "$show_pid") xvfb_end=$(cpu_ticks "$xvfb_pid")
kill -0 "$show_pid" 2>/dev/null || { echo "the show ended during the run" >&2; cat "$work/show.log" >&2; exit 1; }

focus "$(top_window " vorka muzu?")"
xdotool key Escape
wait_for 5 bash -c "! kill -0 $show_pid 2>/dev/null" || true

ticks_per_second=$(getconf CLK_TCK)
wall=$(awk -v a="$start_us" -v b="$end_us" 'BEGIN { print (b - a) / 1e6 }')
# The swap times (monotonic microseconds) of the measured stretch; intervals in milliseconds, sorted.
sed -n "${first_frame},${last_frame}p" "$frames_log" >"$work/measured.log"
awk 'NR > 1 { printf "%.3f\n", ($1 - previous) / 1000 } { previous = $1 }' "$work/measured.log" | sort -n >"$work/intervals"
count=$(wc -l <"$work/intervals")
[ "$count" -gt 10 ] || { echo "too few frames logged ($count)" >&2; exit 1; }
percentile() { awk -v p="$1" -v n="$count" 'NR == int((n - 1) * p) + 1 { print; exit }' "$work/intervals"; }

echo "live show, $mode, ${seconds} s under Xvfb 1280x800 ($(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg))"
echo "  frames:               $((count + 1)) in ${wall} s = $(awk -v n="$count" -v w="$wall" 'BEGIN { printf "%.1f", (n + 1) / w }') frames per second"
echo "  interval median:      $(percentile 0.5) ms"
echo "  interval 99th pct:    $(percentile 0.99) ms   (min $(head -n1 "$work/intervals"), max $(tail -n1 "$work/intervals"))"
echo "  show CPU per second:  $(awk -v a="$show_start" -v b="$show_end" -v t="$ticks_per_second" -v w="$wall" 'BEGIN { printf "%.3f", (b - a) / t / w }') s"
echo "  Xvfb CPU per second:  $(awk -v a="$xvfb_start" -v b="$xvfb_end" -v t="$ticks_per_second" -v w="$wall" 'BEGIN { printf "%.3f", (b - a) / t / w }') s"
