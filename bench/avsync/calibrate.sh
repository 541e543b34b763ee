#!/usr/bin/env bash
# The calibration of bench/avsync's sound side: clicks at known frames played into the PulseAudio null sink that
# run.sh uses, by a stream timed by the server (avsync_clicks), recorded at once by avsync_probe as run.sh runs it
# and by avsync_clicks' own reader of the monitor, timed by its read times alone; calibrate.py prints when each
# account says each click was played against the stream's account, per run and pooled.
#   bench/avsync/calibrate.sh [--raised] [RUNS [SECONDS]]   (3 runs of 20 s)
# --raised runs the servers and both programs at nice -15 (root only), as run.sh --raised does.
# MUZU_CALIBRATE_KEEP=DIR keeps the recordings there, for calibrate.py to look at again.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$here/../..
raised=()
if [ "${1:-}" = --raised ]; then raised=(nice -n -15); shift; fi
runs=${1:-3}
seconds=${2:-20}

source "$root/tests/live/x_session.sh"
# The probe watches no screen here, but it opens the display all the same.
start_xvfb 320x240
start_sound_server || { echo "the sound server did not start" >&2; exit 1; }
[ ${#raised[@]} -gt 0 ] && renice -n -15 -p "$xvfb_pid" "$pulse_pid" >/dev/null
nice -n 19 g++ -O2 -std=c++17 -o "$work/avsync_probe" "$here/probe.cpp" -lpulse -lX11
nice -n 19 g++ -O2 -std=c++17 -o "$work/avsync_clicks" "$here/clicks.cpp" -lpulse

echo "clicks through a PulseAudio null sink${raised[@]+ (raised priority)}, $runs runs of $seconds s ($(nproc) cores)"
prefixes=()
for run in $(seq "$runs"); do
  prefix=$work/run$run
  # The probe starts once the clicks' stream plays (see clicks.cpp), before the first click, and ends before it.
  ${raised[@]+"${raised[@]}"} "$work/avsync_clicks" muzu_test "$seconds" "$prefix" &
  clicks=$!
  sleep 1
  ${raised[@]+"${raised[@]}"} "$work/avsync_probe" muzu_test "$work/no-region" $((seconds - 2)) "$prefix.probe" &
  probe=$!
  sleep $((seconds / 2))
  latency=$(pactl list sinks | sed -n 's/^\s*Latency: //p' | head -n1)
  echo "  run $run: load $(cut -d' ' -f1-3 /proc/loadavg); the null sink's latency half way: $latency"
  wait "$clicks" "$probe"
  prefixes+=("$prefix")
done
echo "  load after: $(cut -d' ' -f1-3 /proc/loadavg)"
[ -n "${MUZU_CALIBRATE_KEEP:-}" ] && mkdir -p "$MUZU_CALIBRATE_KEEP" && cp "$work"/run* "$MUZU_CALIBRATE_KEEP"/
/usr/bin/python3 "$here/calibrate.py" "${prefixes[@]}"
