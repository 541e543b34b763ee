#!/usr/bin/env bash
# muzu-capture as a user runs it, from a show's folder. "fixture" (the 10 ms-per-row song: order 7, row 62 at
# 5.10 s): two runs give the same bytes, the sound has 882 stereo frames per presented frame, the options pick
# the right pictures, and show.mp4 holds the range. "song" (the real show, start to end, without pictures): it
# ends by itself with exit code 1 and its sound matches its frames.
set -euo pipefail
mode=$1
capture=$2
show_dir=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$show_dir"

fail() { echo "FAIL: $*" >&2; exit 1; }

run() {  # run EXPECTED_CODE ARGS...: the capture's exit code must be the show's
  local expected=$1; shift
  local code=0
  "$capture" "$@" >"$work/out.txt" 2>"$work/err.txt" || code=$?
  [ "$code" -eq "$expected" ] || { cat "$work/out.txt" "$work/err.txt" >&2; fail "exit code $code for $*, wanted $expected"; }
}

expect_sound_of() {  # expect_sound_of WAV FRAMES: the header is right and holds 882 stereo frames per frame
  local bytes header data
  bytes=$(stat -c %s "$1")
  [ "$bytes" -eq $((44 + $2 * 882 * 4)) ] || fail "$1 has $bytes bytes for $2 frames"
  header=$(od -A n -t u4 -j 4 -N 4 "$1" | tr -d ' ')
  data=$(od -A n -t u4 -j 40 -N 4 "$1" | tr -d ' ')
  [ "$header" -eq $((bytes - 8)) ] && [ "$data" -eq $((bytes - 44)) ] || fail "WAV header sizes $header, $data"
}

expect_640_by_480() {  # the PNG header's width and height, big-endian
  [ "$(od -A n -t x1 -j 16 -N 8 "$1" | tr -d ' \n')" = "00000280000001e0" ] || fail "$1 is not 640 by 480"
}

case $mode in
fixture)
  presented=254
  run 1 --out "$work/a" --no-video
  run 1 --out "$work/b" --no-video
  diff -r "$work/a" "$work/b" >/dev/null || fail "two captures differ"
  grep -q "$work/b/frame-00253.png" "$work/out.txt" || fail "the summary does not say where the pictures are"

  pictures=$(find "$work/a" -name 'frame-*.png' | wc -l)
  [ "$pictures" -eq "$presented" ] || fail "$pictures pictures, wanted $presented"
  [ -f "$work/a/frame-00253.png" ] && [ ! -e "$work/a/frame-00254.png" ] || fail "the last picture is not frame 253"
  expect_640_by_480 "$work/a/frame-00000.png"

  expect_sound_of "$work/a/audio.wav" "$presented"
  grep -q '\[\^_^\] fullscreen? -> No' "$work/err.txt" || fail "the question was not printed"

  # A range, every 5th frame: the same pictures as the full run, and only those.
  run 1 --out "$work/range" --from 10 --to 20 --every 5 --no-video
  [ "$(cd "$work/range" && ls frame-*.png | tr '\n' ' ')" = "frame-00010.png frame-00015.png frame-00020.png " ] ||
    fail "range pictures: $(ls "$work/range")"
  for n in 00010 00015 00020; do cmp -s "$work/range/frame-$n.png" "$work/a/frame-$n.png" || fail "frame $n differs"; done
  cmp -s "$work/range/audio.wav" "$work/a/audio.wav" || fail "the range's sound differs from the whole run's"

  # Fullscreen gives the same size of picture; the answer is printed.
  run 1 --out "$work/yes" --answer yes --no-video --from 100 --to 100
  grep -q 'fullscreen? -> Yes' "$work/err.txt" || fail "the answer yes was not used"
  expect_640_by_480 "$work/yes/frame-00100.png"

  run 0 --help
  grep -q -- '--every' "$work/out.txt" || fail "--help does not list the options"
  run 2 --answer maybe
  run 2 --every 0

  if command -v ffmpeg >/dev/null && command -v ffprobe >/dev/null; then
    run 1 --out "$work/video" --no-png --from 50 --to 99
    [ ! -e "$work/video/frame-00050.png" ] || fail "--no-png wrote pictures"
    frames=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 "$work/video/show.mp4")
    [ "$frames" -eq 50 ] || fail "show.mp4 has $frames frames, wanted 50"
    rate=$(ffprobe -v error -select_streams v:0 -show_entries stream=r_frame_rate -of csv=p=0 "$work/video/show.mp4")
    [ "$rate" = "50/1" ] || fail "show.mp4 runs at $rate"
    audio=$(ffprobe -v error -select_streams a:0 -show_entries stream=duration -of csv=p=0 "$work/video/show.mp4")
    awk -v d="$audio" 'BEGIN { exit !(d > 0.95 && d < 1.05) }' || fail "show.mp4's sound lasts $audio s"
  fi
  ;;
song)
  run 1 --out "$work/song" --no-png --no-video
  frames=$(sed -n 's/^muzu-capture: \([0-9]*\) frames.*/\1/p' "$work/out.txt")
  [ -n "$frames" ] && [ "$frames" -gt 1000 ] || fail "$frames frames"
  expect_sound_of "$work/song/audio.wav" "$frames"
  ;;
*) fail "unknown mode $mode" ;;
esac
echo "ok"
