#!/usr/bin/env bash
# The real show, start to end, captured without pictures: it ends by itself with exit code 1, and the sound
# holds exactly 882 stereo frames per presented frame.
set -euo pipefail
capture=$1
show_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$show_dir"
code=0
"$capture" --out "$work" --no-png --no-video >"$work/out.txt" 2>&1 || code=$?
cat "$work/out.txt"
[ "$code" -eq 1 ] || { echo "FAIL: exit code $code, wanted 1"; exit 1; }
frames=$(sed -n 's/^muzu-capture: \([0-9]*\) frames.*/\1/p' "$work/out.txt")
wav_bytes=$(stat -c %s "$work/audio.wav")
[ -n "$frames" ] && [ "$frames" -gt 1000 ] || { echo "FAIL: $frames frames"; exit 1; }
[ "$wav_bytes" -eq $((44 + frames * 882 * 4)) ] || { echo "FAIL: audio.wav has $wav_bytes bytes for $frames frames"; exit 1; }
echo "ok"
