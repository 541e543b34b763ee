#!/usr/bin/env bash
# muzu-capture's output folder, from a show's folder whose song is the 10 ms-per-row fixture (its end after 254
# frames): a capture owns its folder while it runs, so a second one into it refuses at once and writes nothing; a
# re-run that cannot write its files leaves the earlier capture as it was, whether it finds out at the start (an
# output's name taken by something it cannot replace) or part-way (a file size limit); a re-run that succeeds
# replaces the earlier files and leaves nothing of its own workings behind.
# usage: capture_folder_test.sh CAPTURE SHOW_DIR
set -euo pipefail
capture=$1
show_dir=$2
source "$(dirname "$0")/capture_checks.sh"

# Two captures into one folder at once: the second refuses while the first runs, and the first is whole.
out="$work/shared"
setsid "$capture" --out "$out" --no-png --no-video >"$work/first.txt" 2>&1 &
first=$!
for _ in $(seq 3000); do [ -e "$out/.muzu-capture.lock" ] && break; sleep 0.01; done
# Held still while the second tries, so a busy machine cannot let it finish first.
kill -STOP "$first"
run 3 --out "$out" --no-video --answer yes
kill -CONT "$first"
grep -q "^muzu-capture: another capture is writing into $out; wait for it to end, or choose another folder with --out; nothing was written" \
  "$work/err.txt" || fail "second capture: $(cat "$work/err.txt")"
! grep -q "frames" "$work/out.txt" || fail "the second capture ran: $(cat "$work/out.txt")"
code=0
wait "$first" || code=$?
[ "$code" -eq 1 ] || { cat "$work/first.txt" >&2; fail "the first capture ended with $code"; }
expect_sound_of "$out/audio.wav" 254
[ "$(ls -A "$out")" = "audio.wav" ] || fail "the shared folder holds $(ls -A "$out")"

# An earlier capture, then re-runs that fail: at once, before anything is written, when an output's name is
# taken by what a capture cannot replace; or part-way, at a file size limit. Either way the folder is as it was.
out="$work/earlier"
run 1 --out "$out" --no-video --from 200
earlier=$(fingerprint "$out")
for case in "show.mp4:folder" "audio.wav:link to /dev/full"; do
  IFS=: read -r name what <<<"$case"
  mkdir "$work/in-the-way" && cp -r "$out/." "$work/in-the-way/"
  if [ "$what" = folder ]; then mkdir "$work/in-the-way/$name"; else rm "$work/in-the-way/$name" && ln -s /dev/full "$work/in-the-way/$name"; fi
  before=$(fingerprint "$work/in-the-way")
  run 3 --out "$work/in-the-way" --from 100
  grep -q "^muzu-capture: $work/in-the-way/$name is not a regular file, which a capture could replace; move it away; nothing was written" \
    "$work/err.txt" || fail "$name a $what: $(cat "$work/err.txt")"
  [ "$(fingerprint "$work/in-the-way")" = "$before" ] || fail "a capture with $name a $what changed the folder"
  rm -rf "$work/in-the-way"
done
code=0
(ulimit -f 200; trap '' XFSZ; exec "$capture" --out "$out" --no-video --from 100) >"$work/out.txt" 2>"$work/err.txt" || code=$?
[ "$code" -eq 3 ] || { cat "$work/err.txt" >&2; fail "a re-run at a file size limit: exit code $code, wanted 3"; }
grep -q "File too large" "$work/err.txt" || fail "a re-run at a file size limit: $(cat "$work/err.txt")"
grep -q "^  nothing kept: $out holds the earlier capture as it was" "$work/out.txt" || fail "$(cat "$work/out.txt")"
[ "$(fingerprint "$out")" = "$earlier" ] || fail "a re-run that failed changed the earlier capture"

# A re-run that succeeds: its own files in place of the earlier ones of their names, and nothing else of it left.
run 1 --out "$out" --no-video --from 250
expect_sound_of "$out/audio.wav" 254
[ "$(cd "$out" && ls -A | grep -v '^frame-002[0-5][0-9].png$')" = "audio.wav" ] || fail "after a re-run: $(ls -A "$out")"
[ "$out/frame-00250.png" -nt "$out/frame-00249.png" ] || fail "the re-run's pictures did not replace the earlier ones"
echo "ok"
