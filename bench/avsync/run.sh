#!/usr/bin/env bash
# How closely each beat's white flash in the title scene meets its kick in the sound, through a real sound server:
# the show (native, under Wine, or the web page in Chromium) plays into a PulseAudio null sink of its own under Xvfb;
# avsync_probe records the sink's sound as it is played and watches the show's frames on the screen, on one clock;
# analyse.py finds each kick on the song's row grid and the flash that showed it, over RUNS runs of the intro and
# the title scene (42 flashes a run), and prints median and 95th percentile of |flash - kick| and the signed figures.
#   bench/avsync/run.sh [--raised] [live|wine|web] [RUNS [SHOW_DIR]]   (live; RUNS: 8, over 300 beats)
# --raised runs the show, its X server, the sound server and the probe at nice -15 (root only), to see their own
# timing on a machine busy with other work, as bench/live/run.sh --raised does.
# SHOW_DIR, by default: live: build/show (flashes moved to the swaps of MUZU_FRAME_LOG too); wine: dist/muzu-win64
# (./windows.sh; its WASAPI output, or waveOut with MUZU_SOUND_OUTPUT=waveout in the environment); web:
# dist/muzu-web (./web.sh), each browser driven by puppeteer-core from build/tests/web/node/node_modules.
# MUZU_AVSYNC_KEEP=DIR keeps the recordings there, for analyse.py to look at again.
# MUZU_AVSYNC_SHIFT_MS=N delays every kick by N ms in the analysis only, as a check that an offset shows in full.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$here/../..
raised=()
if [ "${1:-}" = --raised ]; then raised=(nice -n -15); shift; fi
target=${1:-live}
runs=${2:-8}
show_dir=${3:-}
case $target in
  live) show_dir=${show_dir:-$root/build/show}; [ -x "$show_dir/muzu" ] || { echo "no $show_dir/muzu: build first" >&2; exit 1; } ;;
  wine) show_dir=${show_dir:-$root/dist/muzu-win64}; [ -f "$show_dir/muzu.exe" ] || { echo "no $show_dir/muzu.exe: run ./windows.sh" >&2; exit 1; } ;;
  web) show_dir=${show_dir:-$root/dist/muzu-web}; [ -f "$show_dir/muzu.wasm" ] || { echo "no $show_dir/muzu.wasm: run ./web.sh" >&2; exit 1; } ;;
  *) echo "usage: bench/avsync/run.sh [live|wine|web] [RUNS]" >&2; exit 2 ;;
esac
capture=$root/build/show/muzu-capture
[ -x "$capture" ] || { echo "no $capture: build it first (the song's reference sound comes from it)" >&2; exit 1; }

source "$root/tests/live/x_session.sh"
start_xvfb 1280x800
start_sound_server || { echo "the sound server did not start" >&2; exit 1; }
[ ${#raised[@]} -gt 0 ] && renice -n -15 -p "$xvfb_pid" "$pulse_pid" >/dev/null
g++ -O2 -std=c++17 -o "$work/avsync_probe" "$here/probe.cpp" -lpulse -lX11

# The song's own sound from its first row: the live show plays it with libopenmpt, the others with our player.
player=openmpt; [ "$target" = live ] || player=own
# Kept in the build folder: it changes only with the song and the player.
reference=$root/build/bench/avsync/reference-$player.wav
if [ ! "$reference" -nt "$root/build/show/plonkk.xm" ] || [ ! "$reference" -nt "$capture" ]; then
  (cd "$root/build/show" && "$capture" --player "$player" --no-png --no-video --out "$work/reference" >/dev/null) || true
  [ -s "$work/reference/audio.wav" ] || { echo "muzu-capture wrote no sound" >&2; exit 1; }
  mkdir -p "$(dirname "$reference")" && mv "$work/reference/audio.wav" "$reference"
fi

# The watched area of a window: the largest 4:3 area, where the show draws, of what the window draws in (under
# Wine, its one child window inside the frame Wine draws).
window_area() {
  local inside
  inside=$(xwininfo -id "$1" -children | awk '/^ +0x/ { print $1; exit }')
  xwininfo -id "${inside:-$1}" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF } /Height:/ { h = $NF }
    END { fw = w; fh = h; if (w * 3 > h * 4) fw = int(h * 4 / 3); else fh = int(w * 3 / 4)
          print x + int((w - fw) / 2), y + int((h - fh) / 2), fw, fh }'
}
wait_window() { wait_for 20 has_window "$1" || { echo "no window \"$1\"" >&2; cat "$work/show.log" >&2; exit 1; }; }
# Seconds from the answer to past the title scene: the intro's 7.7 s, the title's 15.4 s and a start-up. The
# recording starts before the show and goes on this long, with room for a show slow to start (Wine, a busy machine).
seconds=26 recording=$((seconds + 20))

one_native_run() {  # RUN_PREFIX COMMAND...: answers No, records up to past the title scene, then Esc
  local prefix=$1; shift
  rm -f "$work/region"
  ${raised[@]+"${raised[@]}"} "$work/avsync_probe" muzu_test "$work/region" "$recording" "$prefix" &
  local probe=$!
  (cd "$work/show" && exec ${raised[@]+"${raised[@]}"} setsid "$@" >"$work/show.log" 2>&1) &
  show_pid=$!
  wait_window "^_^"
  local box window
  box=$(top_window "^_^")
  wait_for 10 viewable "$box" || true
  focus "$box"
  xdotool key Escape
  wait_window " vorka muzu?"
  window=$(top_window " vorka muzu?")
  wait_for 10 viewable "$window" || true
  # Into the intro, once Wine has made the window's GL child: the first flash comes with the title, 7.7 s on.
  sleep 2
  window_area "$window" >"$work/region"
  wait "$probe"
  focus "$window"
  xdotool key Escape
  wait_for 10 bash -c "! kill -0 $show_pid 2>/dev/null" || kill -KILL -- "-$show_pid" 2>/dev/null || true
  show_pid=""
}

copy_show "$show_dir"
if [ "$target" = web ]; then
  node_modules=$root/build/tests/web/node/node_modules
  [ -d "$node_modules/puppeteer-core" ] || { echo "no puppeteer-core in $node_modules: run ./test.sh" >&2; exit 1; }
  python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$show_dir" >"$work/http.log" 2>&1 &
  http_pid=$!
  trap 'kill "$http_pid"; end_session' EXIT
  wait_for 10 grep -q "port [0-9]" "$work/http.log" || { echo "the web server did not start" >&2; exit 1; }
  port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$work/http.log" | head -n1)
fi
if [ "$target" = wine ]; then
  # The Wine tests' own prefix: undecorated windows Wine draws itself, no crash dialog; sound only through PulseAudio.
  "$root/tests/windows/wine_e2e.sh" prefix "$work/wine" >/dev/null
  export WINEPREFIX=$work/wine WINEDEBUG=-all WINEDLLOVERRIDES="winealsa.drv=d"
  trap 'wineserver --kill 2>/dev/null || true; end_session' EXIT
  # One Wine server for every run, started before the first: each run then starts as the others do. The show's
  # every wait goes through it, so it runs at the show's priority.
  ${raised[@]+"${raised[@]}"} wineserver --persistent
fi
output=$target
[ "$target" = wine ] && output="wine (${MUZU_SOUND_OUTPUT:-wasapi})"
# The web page is measured in each browser the machine has, one after the other, each over RUNS runs.
engines=("")
if [ "$target" = web ]; then
  engines=()
  command -v chromium >/dev/null && engines+=(chromium)
  command -v firefox-esr >/dev/null && engines+=(firefox)
fi
for engine in "${engines[@]}"; do
  prefixes=() swaps=()
  echo "flash after kick, $output${engine:+ in $engine}${raised[@]+ (raised priority)}, $runs runs through a PulseAudio null sink under Xvfb ($(nproc) cores)"
  for run in $(seq "$runs"); do
    echo "  run $run: load $(cut -d' ' -f1-3 /proc/loadavg)"
    prefix=$work/run$engine$run
    case $target in
      live)
        : >"$prefix.swaps"
        one_native_run "$prefix" env SDL_AUDIODRIVER=pulseaudio MUZU_FRAME_LOG="$prefix.swaps" ./muzu
        swaps+=("$prefix.swaps") ;;
      wine)
        one_native_run "$prefix" wine ./muzu.exe ;;
      web)
        # The probe records the sound only (it is given no area to watch); the page reports its own frames.
        ${raised[@]+"${raised[@]}"} "$work/avsync_probe" muzu_test "$work/no-region" "$recording" "$prefix" &
        probe=$!
        HOME=$work ${raised[@]+"${raised[@]}"} node "$here/web_drive.mjs" "$engine" "http://127.0.0.1:$port/" \
          "$recording" "$node_modules" "$work" "$work/page.frames" "$prefix.handed"
        wait "$probe"
        mv "$work/page.frames" "$prefix.frames" ;;
    esac
    prefixes+=("$prefix")
  done
  echo "  load after: $(cut -d' ' -f1-3 /proc/loadavg)"
  [ -n "${MUZU_AVSYNC_KEEP:-}" ] && mkdir -p "$MUZU_AVSYNC_KEEP" && cp "$work"/run* "$MUZU_AVSYNC_KEEP"/
  analysis_args=(); [ -n "${MUZU_AVSYNC_SHIFT_MS:-}" ] && analysis_args=(--shift-sound "$MUZU_AVSYNC_SHIFT_MS")
  [ "$target" = web ] && analysis_args+=(--page)
  /usr/bin/python3 "$here/analyse.py" "$reference" "${prefixes[@]}" ${swaps[@]+--swaps "${swaps[@]}"} \
    ${analysis_args[@]+"${analysis_args[@]}"}
done
