#!/usr/bin/env bash
# Signals to muzu-capture, from a show's folder whose song is the 10 ms-per-row fixture (its end after 254
# frames): Ctrl-C, a closed terminal or SIGTERM reach the whole process group and end the capture with exit code 0,
# show.mp4 finished, also before the first frame (then without one); a signal the capture was started ignoring
# (nohup, a job started with & by a script) stays ignored.
# usage: capture_signal_test.sh CAPTURE SHOW_DIR
set -euo pipefail
capture=$1
show_dir=$2
source "$(dirname "$0")/capture_checks.sh"
command -v ffmpeg >/dev/null && command -v ffprobe >/dev/null || { echo "ok (no ffmpeg)"; exit 0; }

# With job control, as in a terminal, every job has a process group of its own and keeps SIGINT: without it,
# a script's jobs started with & ignore SIGINT, which the capture keeps.
set -m

start() {  # start OUT ARGS...: the capture as a job of its own; sets leader
  local out=$1; shift
  "$capture" --out "$out" "$@" >"$work/out.txt" 2>"$work/err.txt" &
  leader=$!
}

wait_for() {  # wait_for FILE: until it exists
  for _ in $(seq 3000); do [ -e "$1" ] && return; sleep 0.01; done
  fail "no $1"
}

ended_with() {  # ended_with CODE WHAT: the capture started last ended with CODE
  local code=0
  wait "$leader" || code=$?
  [ "$code" -eq "$1" ] || { cat "$work/out.txt" "$work/err.txt" >&2; fail "exit code $code $2, wanted $1"; }
}

for signal in INT HUP TERM; do
  # After frame 30 (written where this run's files wait until its end): the frames so far are in show.mp4 with
  # their sound.
  out="$work/$signal"
  start "$out"
  wait_for "$out/.muzu-capture.partial/frame-00030.png"
  kill -"$signal" -- "-$leader"
  ended_with 0 "after SIG$signal"
  frames=$(frames_in_summary)
  in_video=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 "$out/show.mp4") ||
    fail "no show.mp4 after SIG$signal: $(cat "$work/err.txt")"
  [ "$in_video" -eq "$frames" ] || fail "show.mp4 has $in_video of the $frames frames after SIG$signal"
  expect_sound_of "$out/audio.wav" "$frames"

  # Before the first frame (the capture has claimed its folder; at 7680x4320 the first frame takes a second):
  # the same way out, with nothing to put in a video.
  out="$work/$signal-at-start"
  start "$out" --size 7680x4320
  wait_for "$out/.muzu-capture.lock"
  kill -"$signal" -- "-$leader"
  ended_with 0 "after SIG$signal before the first frame"
  [ "$(frames_in_summary)" = 0 ] || fail "SIG$signal was meant to come before the first frame: $(cat "$work/out.txt")"
  [ ! -e "$out/show.mp4" ] || fail "a show.mp4 without frames after SIG$signal"
done

# Started ignoring SIGHUP (nohup) or SIGINT (a script's job started with &, here as a subshell ignoring it): the
# signal changes nothing, and the capture runs to the song's end.
for case in "HUP exec nohup" "INT ignoring-int"; do
  read -r signal how <<<"$case"
  out="$work/ignored-$signal"
  ignoring-int() { trap '' INT; exec "$@"; }
  bash -c "$(declare -f ignoring-int); $how \"\$@\"" - "$capture" --out "$out" --no-video \
    >"$work/out.txt" 2>"$work/err.txt" &
  leader=$!
  wait_for "$out/.muzu-capture.partial/frame-00010.png"
  kill -"$signal" -- "-$leader"
  ended_with 1 "after an ignored SIG$signal"
  [ "$(frames_in_summary)" = 254 ] || fail "an ignored SIG$signal cut the capture: $(cat "$work/out.txt")"
done
echo "ok"
