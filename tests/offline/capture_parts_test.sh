#!/usr/bin/env bash
# A capture in parts, from a show's folder whose song is the 10 ms-per-row fixture (its end after 254 frames), at
# 320x240 to keep it short: --jobs writes the pictures and audio.wav of a single capture byte for byte and a
# show.mp4 of the same frames; GNU parallel running --part on local slots, then --join, gives the same files; a
# part killed mid-way, a missing part, a part given twice or parts of two captures make --join refuse, naming why
# and writing nothing; a failure or a signal in --jobs stops every part and leaves an earlier capture as it was.
# usage: capture_parts_test.sh CAPTURE SHOW_DIR
set -euo pipefail
capture=$1
show_dir=$2
source "$(dirname "$0")/capture_checks.sh"
with_video=$(command -v ffmpeg >/dev/null && command -v ffprobe >/dev/null && echo yes || echo no)

same_outputs() {  # same_outputs A B: the same pictures and sound, byte for byte, and nothing else of the parts
  diff -r -x show.mp4 "$1" "$2" >/dev/null || fail "$2 differs from $1: $(diff -rq -x show.mp4 "$1" "$2" | head -3)"
  [ "$(ls -A "$2" | grep -v -e '^frame-[0-9]*\.png$' -e '^audio.wav$' -e '^show.mp4$' || true)" = "" ] ||
    fail "$2 holds more than a capture's files: $(ls -A "$2")"
}

same_video() {  # same_video A B: B's show.mp4 decodes to A's frames, with sound as long
  [ "$with_video" = yes ] || return 0
  local video
  for video in "$1" "$2"; do
    ffmpeg -v error -i "$video/show.mp4" -map 0:v -f framemd5 - | grep -v '^#' | awk -F, '{ print $2, $NF }' >"$video.md5"
    ffprobe -v error -select_streams a:0 -show_entries stream=duration -of csv=p=0 "$video/show.mp4" >"$video.sound"
  done
  cmp -s "$1.md5" "$2.md5" || fail "$2/show.mp4's frames differ from $1/show.mp4's: $(diff "$1.md5" "$2.md5" | head -3)"
  cmp -s "$1.sound" "$2.sound" || fail "$2/show.mp4's sound lasts $(cat "$2.sound") s, $1's $(cat "$1.sound") s"
}

# The whole show, and a range with --every that starts off the first frame, in two and three parts.
run 1 --out "$work/single" --size 320x240
run 1 --out "$work/jobs" --size 320x240 --jobs 2
grep -q "^muzu-capture: 254 frames (5.08 s of show) in .* from 2 parts" "$work/out.txt" || fail "$(cat "$work/out.txt")"
same_outputs "$work/single" "$work/jobs"
same_video "$work/single" "$work/jobs"
run 0 --out "$work/range" --size 320x240 --from 10 --to 200 --every 7
run 0 --out "$work/range-jobs" --size 320x240 --from 10 --to 200 --every 7 --jobs 3
same_outputs "$work/range" "$work/range-jobs"
same_video "$work/range" "$work/range-jobs"

# Many machines, here local slots: GNU parallel runs the parts, each ending with 0, and --join makes one capture.
parallel -j 2 --sshlogin 2/: "cd '$show_dir' && '$capture' --part {}/2 --out '$work/parts/{}' --size 320x240" \
  ::: 1 2 >"$work/parallel.txt" 2>&1 || { cat "$work/parallel.txt" >&2; fail "GNU parallel: a part failed"; }
run 0 --join "$work/parts/1" "$work/parts/2" --out "$work/joined"
same_outputs "$work/single" "$work/joined"
same_video "$work/single" "$work/joined"
[ -f "$work/parts/1/frame-00000.png" ] || fail "--join took the parts' files away"

# refused NAME MESSAGE DIR...: --join refuses with exit code 7, saying MESSAGE (a pattern), and writes nothing.
refused() {
  local name=$1 message=$2
  shift 2
  run 7 --join "$@" --out "$work/refused"
  grep -q -- "$message" "$work/err.txt" || fail "$name: $(cat "$work/err.txt")"
  [ ! -e "$work/refused" ] || fail "$name: --join wrote $(ls -A "$work/refused")"
}

# A part killed mid-way: without a record when it could not finish (SIGKILL), stopped short when it finished its
# files (SIGTERM); either way the missing frames are named.
for signal in KILL TERM; do
  "$capture" --part 1/2 --out "$work/killed-$signal" --size 320x240 >/dev/null 2>&1 &
  part=$!
  for _ in $(seq 3000); do [ -e "$work/killed-$signal/.muzu-capture.partial/frame-00020.png" ] && break; sleep 0.01; done
  kill -"$signal" "$part"
  wait "$part" || true
done
refused "a killed part" "part 1 of 2 is missing: frames 00000 to 00101 are missing" "$work/killed-KILL" "$work/parts/2"
grep -q "$work/killed-KILL holds no finished part" "$work/err.txt" || fail "a killed part: $(cat "$work/err.txt")"
refused "a stopped part" "part 1 of 2 ($work/killed-TERM) stopped before its end (after frame 000[0-9][0-9]): frames 000[0-9][0-9] to 00101 are missing" \
  "$work/killed-TERM" "$work/parts/2"
refused "a missing part" "part 2 of 2 is missing: frames 00102 to the show's end are missing" "$work/parts/1"
refused "a part twice" "part 1 is given twice" "$work/parts/1" "$work/parts/1" "$work/parts/2"
"$capture" --part 2/2 --out "$work/other-size" >/dev/null 2>&1 || fail "part 2 at 640x480 failed"
refused "two sizes" "differ in size (320x240, 640x480)" "$work/parts/1" "$work/other-size"

# A part that fails stops them all with its exit code; a signal to the capture stops them all too. The earlier
# capture in the folder stays as it was, and no part is left running.
earlier=$(fingerprint "$work/single")
mkdir "$work/bin"
printf '#!/bin/sh\ncat >/dev/null\nexit 1\n' >"$work/bin/ffmpeg" && chmod +x "$work/bin/ffmpeg"
code=0
PATH="$work/bin:$PATH" "$capture" --out "$work/single" --size 320x240 --jobs 2 >"$work/out.txt" 2>"$work/err.txt" || code=$?
[ "$code" -eq 3 ] || fail "a failing part: exit code $code, wanted 3: $(cat "$work/err.txt")"
grep -q "^muzu-capture: part [12] ended with exit code 3, so every part was stopped and nothing was kept" "$work/err.txt" ||
  fail "a failing part: $(cat "$work/err.txt")"
grep -q "ffmpeg could not encode the frames" "$work/err.txt" || fail "a failing part's reason: $(cat "$work/err.txt")"
[ "$(fingerprint "$work/single")" = "$earlier" ] || fail "a failing part changed the earlier capture"

"$capture" --out "$work/single" --size 320x240 --jobs 2 >"$work/out.txt" 2>"$work/err.txt" &
jobs_pid=$!
for _ in $(seq 3000); do [ -n "$(ls "$work/single/.muzu-capture.partial/part-2/.muzu-capture.partial" 2>/dev/null | grep frame-)" ] && break; sleep 0.01; done
kill -TERM "$jobs_pid"
code=0
wait "$jobs_pid" || code=$?
[ "$code" -eq 143 ] || fail "a signal: exit code $code, wanted 143: $(cat "$work/err.txt")"
grep -q "^muzu-capture: stopped by Terminated; every part was stopped and nothing was kept" "$work/err.txt" ||
  fail "a signal: $(cat "$work/err.txt")"
[ "$(fingerprint "$work/single")" = "$earlier" ] || fail "a signal changed the earlier capture"
[ -z "$(pgrep -f -- "--part [12]/2 --from 0")" ] || fail "parts left running: $(pgrep -af -- --part)"
echo "ok"
