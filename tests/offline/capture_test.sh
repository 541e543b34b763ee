#!/usr/bin/env bash
# muzu-capture as a user runs it, from a show's folder. "fixture" (the 10 ms-per-row song: order 7, row 62 at
# 5.10 s): two runs give the same bytes, the sound has 882 stereo frames per presented frame, the options pick
# the right pictures, and show.mp4 holds the range. "sizes" (the same song): --size draws every frame at that
# size with the same timing and sound, the same picture as 640 by 480 but with sharper edges, and black bars
# around it for another shape. "song" (the real show, start to end, without pictures): it
# ends by itself with exit code 1 and its sound matches its frames, with either module player. "repeating" (songs that never reach order 7,
# row 62, from FIXTURES): the capture stops by itself with exit code 4, or at --to; without a song, or with one
# the chosen player cannot play, it does not start (exit code 5). "players" (songs only our player reads, from
# the program FIXTURES): --player own captures them. "failures" (outputs that
# cannot be written): exit code 3 with the reason, no truncated file, no ffmpeg left running.
set -euo pipefail
mode=$1
capture=$2
show_dir=$3
fixtures=${4:-}
source "$(dirname "$0")/capture_checks.sh"

encoders_of() {  # the ffmpeg processes still writing into DIR
  pgrep -f -- "ffmpeg .*$1/" || true
}

expect_size() {  # expect_size PNG WIDTH HEIGHT: the PNG header's width and height, big-endian
  [ "$(od -A n -t x1 -j 16 -N 8 "$1" | tr -d ' \n')" = "$(printf '%08x%08x' "$2" "$3")" ] || fail "$1 is not $2 by $3"
}

# The mean width, in pixels, of a picture's strong edges: on every 20th row, in pieces of 48 pixels, the steepest
# rise or fall of at least 96 grey levels, counted from 10% to 90% of its way.
mean_edge_width() {
  /usr/bin/convert "$1" -colorspace gray -depth 8 gray:- | od -A n -v -t u1 -w"$(/usr/bin/identify -format %w "$1")" |
    awk 'NR % 20 == 11 {
        for (x = 0; x + 48 <= NF; x += 48) {
          best = 0
          for (i = x + 1; i < x + 48; i++) { d = $(i + 1) - $i; if (d * d > best * best) { best = d; at = i } }
          if (best == 0) continue
          s = best > 0 ? 1 : -1
          for (a = at; a > x + 1 && s * ($a - $(a - 1)) > 0; a--) {}
          for (b = at + 1; b < x + 48 && s * ($(b + 1) - $b) > 0; b++) {}
          if (s * ($b - $a) < 96) continue
          for (i = a; i <= b; i++) { f = ($i - $a) / ($b - $a); if (f > 0.1 && f < 0.9) total++ }
          count++
        }
      }
      END { printf "%.2f\n", count ? total / count : 0 }'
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
  expect_size "$work/a/frame-00000.png" 640 480

  expect_sound_of "$work/a/audio.wav" "$presented"
  grep -q '\[\^_^\] fullscreen? -> No' "$work/err.txt" || fail "the question was not printed"

  # A range, every 5th frame: the same pictures as the full run, and only those; the capture stops after --to,
  # with the sound up to there, and says so.
  run 0 --out "$work/range" --from 10 --to 20 --every 5 --no-video
  [ "$(cd "$work/range" && ls frame-*.png | tr '\n' ' ')" = "frame-00010.png frame-00015.png frame-00020.png " ] ||
    fail "range pictures: $(ls "$work/range")"
  for n in 00010 00015 00020; do cmp -s "$work/range/frame-$n.png" "$work/a/frame-$n.png" || fail "frame $n differs"; done
  [ "$(frames_in_summary)" = 21 ] || fail "the capture ran on after --to: $(cat "$work/out.txt")"
  expect_sound_start "$work/range/audio.wav" "$work/a/audio.wav" 21
  grep -q "audio.wav (18522 stereo frames at 44100 Hz, the show up to the end of frame 20, where --to stopped it)" \
    "$work/out.txt" || fail "the summary does not say where the sound ends: $(cat "$work/out.txt")"

  # Fullscreen gives the same size of picture; the answer is printed.
  run 0 --out "$work/yes" --answer yes --no-video --from 100 --to 100
  grep -q 'fullscreen? -> Yes' "$work/err.txt" || fail "the answer yes was not used"
  expect_size "$work/yes/frame-00100.png" 640 480

  run 0 --help
  grep -q -- '--every' "$work/out.txt" || fail "--help does not list the options"
  for code in 0 1 2 3 4 5 6 7; do grep -q "^  $code  " "$work/out.txt" || fail "--help does not explain exit code $code"; done
  run 2 --answer maybe
  run 2 --every 0
  run 2 --player other
  # Parts: K of N within 1..N, one part takes no --jobs, a join names its folders and renders nothing.
  for parts in "--part 0/2" "--part 3/2" "--part 1/0" "--part 1" "--jobs -1" "--jobs 1001" "--part 1/2 --jobs 2" "--join" \
               "--join a b --from 3" "--join a --jobs 2"; do
    read -r -a words <<<"$parts"
    run 2 "${words[@]}"
  done
  # Sizes: not WIDTHxHEIGHT, zero, odd (no H.264 picture), too small, beyond 7680x4320.
  for size in 1440 1440x 1440X1080 x1080 " 640x480" 640x+480 0x0 1441x1080 1440x1081 14x10 7682x4320 7680x4322 \
              99999999999999999999x2; do
    run 2 --size "$size"
    grep -q "^muzu-capture: --size takes WIDTHxHEIGHT in pixels, even numbers from 16x16 to 7680x4320" "$work/err.txt" ||
      fail "--size $size: $(cat "$work/err.txt")"
  done

  if command -v ffmpeg >/dev/null && command -v ffprobe >/dev/null; then
    for size in 640x480 1440x1080; do
      run 0 --out "$work/video-$size" --no-png --from 50 --to 99 --size "$size"
      video=$work/video-$size/show.mp4
      [ ! -e "$work/video-$size/frame-00050.png" ] || fail "--no-png wrote pictures"
      frames=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of csv=p=0 "$video")
      [ "$frames" -eq 50 ] || fail "show.mp4 at $size has $frames frames, wanted 50"
      rate=$(ffprobe -v error -select_streams v:0 -show_entries stream=r_frame_rate -of csv=p=0 "$video")
      [ "$rate" = "50/1" ] || fail "show.mp4 at $size runs at $rate"
      dimensions=$(ffprobe -v error -select_streams v:0 -show_entries stream=width,height -of csv=p=0:s=x "$video")
      [ "$dimensions" = "$size" ] || fail "show.mp4 asked at $size is $dimensions"
      audio=$(ffprobe -v error -select_streams a:0 -show_entries stream=duration -of csv=p=0 "$video")
      awk -v d="$audio" 'BEGIN { exit !(d > 0.95 && d < 1.05) }' || fail "show.mp4's sound at $size lasts $audio s"
    done
  fi
  ;;
sizes)
  # One picture of every 8 from frame 16: intro (16), title (48), tunnel (112, 152), strobing tunnel (184),
  # caption (240).
  run 1 --out "$work/small" --no-video --from 16 --every 8
  run 1 --out "$work/large" --no-video --from 16 --every 8 --size 1440x1080
  cmp -s "$work/small/audio.wav" "$work/large/audio.wav" || fail "the sound at 1440x1080 differs from 640x480's"
  [ "$(cd "$work/small" && ls)" = "$(cd "$work/large" && ls)" ] || fail "the frames written at 1440x1080 differ"
  expect_size "$work/large/frame-00240.png" 1440 1080
  for n in 00016 00048 00112 00152 00184 00240; do
    # Scaled down, the large frame is the small one: the same scene in the same place in the same colours.
    # They differ by at most 1% (root mean square); the next frame of the show differs by 1.9% to 35%, the
    # same frame moved by two pixels by 5%, and only the slow intro by less (0.3%).
    /usr/bin/convert "$work/large/frame-$n.png" -resize 640x480 "$work/down.png"
    rmse=$( (/usr/bin/compare -metric RMSE "$work/down.png" "$work/small/frame-$n.png" null: 2>&1 || true) |
            sed 's/.*(\(.*\))/\1/')
    awk -v e="$rmse" 'BEGIN { exit !(e < 0.015) }' || fail "frame $n at 1440x1080, scaled down, differs by $rmse from 640x480's"
  done
  # Sharper: the tunnel's ring edges and the dancers' outlines at 1440x1080, against the 640x480 frame scaled
  # up to 1440x1080 as fullscreen's scaling does (bilinear). Measured: 1.8 and 2.4 pixels against 3.4 and 4.1.
  for n in 00112 00152; do
    /usr/bin/convert "$work/small/frame-$n.png" -filter Triangle -resize 1440x1080! "$work/up.png"
    native=$(mean_edge_width "$work/large/frame-$n.png") scaled=$(mean_edge_width "$work/up.png")
    awk -v n="$native" -v s="$scaled" 'BEGIN { exit !(n < 2.6 && n < s - 1.2) }' ||
      fail "frame $n's edges are $native pixels wide at 1440x1080, $scaled scaled up from 640x480"
  done

  # A range at 1440x1080: the frames before it are drawn small, and those of the range are the whole run's.
  run 0 --out "$work/large-range" --no-video --from 112 --to 152 --every 8 --size 1440x1080
  for n in 00112 00120 00128 00136 00144 00152; do
    cmp -s "$work/large-range/frame-$n.png" "$work/large/frame-$n.png" || fail "frame $n of a range at 1440x1080 differs"
  done
  expect_sound_start "$work/large-range/audio.wav" "$work/large/audio.wav" 153

  # Another shape: the 4:3 picture centred between black bars, the very picture of the 4:3 size.
  for case in "1920x1080 1440x1080+240+0 large" "640x720 640x480+0+120 small"; do
    read -r size picture same <<<"$case"
    run 0 --out "$work/$size" --no-video --from 112 --to 112 --size "$size"
    frame=$work/$size/frame-00112.png
    expect_size "$frame" "${size%x*}" "${size#*x}"
    /usr/bin/convert "$frame" -crop "$picture" +repage "$work/inside.png"
    [ "$(/usr/bin/compare -metric AE "$work/$same/frame-00112.png" "$work/inside.png" null: 2>&1)" = 0 ] ||
      fail "the picture inside the $size frame is not the 4:3 one"
    corners=$(awk -F'[x+]' '{ print $3 "," $4 " " $3 + $1 - 1 "," $4 + $2 - 1 }' <<<"$picture")
    [ "$(/usr/bin/convert "$frame" -fill black -draw "rectangle $corners" -format '%[fx:maxima]' info:)" = 0 ] ||
      fail "the bars of the $size frame are not black"
  done
  ;;
song)
  run 1 --out "$work/song" --no-png --no-video
  frames=$(frames_in_summary)
  [ -n "$frames" ] && [ "$frames" -gt 1000 ] || fail "$frames frames"
  expect_sound_of "$work/song/audio.wav" "$frames"

  # Our own module player: the song ends on the same frame, with its own rendering of the sound.
  run 1 --out "$work/own" --no-png --no-video --player own
  own_frames=$(frames_in_summary)
  [ "$own_frames" = "$frames" ] || fail "$own_frames frames with our player, $frames with libopenmpt"
  expect_sound_of "$work/own/audio.wav" "$frames"
  ! cmp -s "$work/own/audio.wav" "$work/song/audio.wav" || fail "--player own wrote libopenmpt's sound"
  ;;
repeating)
  # Each is heard once, with either player: a valid song too short to get there (1.92 s: 96 frames, plus the
  # show's start), one whose jump back makes it loop early (2.56 s), and one whose loops on several channels, cut
  # short by jumps, keep a count part-way whenever it comes back to a row: it goes round after 25 rows (0.25 s).
  for case in "short openmpt 96 200" "loops_early openmpt 128 200" "endless openmpt 12 20" "endless own 12 20"; do
    read -r song player fewest most <<<"$case"
    cd "$(show_with_song "$fixtures/$song.xm")"
    run 4 --out "$work/$song-$player" --no-png --no-video --player "$player"
    grep -q "song played through once" "$work/err.txt" || fail "$song with $player: no word of why the capture stopped"
    frames=$(frames_in_summary)
    [ -n "$frames" ] && [ "$frames" -ge "$fewest" ] && [ "$frames" -le "$most" ] || fail "$song with $player: $frames frames"
    expect_sound_of "$work/$song-$player/audio.wav" "$frames"
  done
  # A song only libopenmpt reads (a four-channel MOD) with our player chosen: nothing starts either.
  { head -c 950 /dev/zero; printf '\001\177'; head -c 128 /dev/zero; printf 'M.K.'; head -c 1024 /dev/zero; } >"$work/only-libopenmpt.mod"
  cd "$(show_with_song "$work/only-libopenmpt.mod")"
  run 5 --out "$work/own-cannot" --player own
  grep -q "plonkk.xm: it is not a module our player reads" "$work/err.txt" || fail "our player's refusal: $(cat "$work/err.txt")"
  [ ! -e "$work/own-cannot" ] || fail "a capture whose player cannot play the song wrote files"
  # No song at all, or a file that is not one: nothing starts.
  cd "$(show_with_song "$show_dir/bigfont.lzw")"
  run 5 --out "$work/not-a-song"
  grep -q "plonkk.xm is not a module" "$work/err.txt" || fail "not a module: $(cat "$work/err.txt")"
  rm plonkk.xm
  run 5 --out "$work/no-song"
  grep -q "cannot open plonkk.xm: No such file or directory; looked in $PWD\$" "$work/err.txt" ||
    fail "no song: $(cat "$work/err.txt")"
  # A FIFO in the song's place is refused at once, not waited on for a writer.
  mkfifo plonkk.xm
  code=0
  timeout 20 "$capture" --out "$work/fifo-song" >"$work/out.txt" 2>"$work/err.txt" || code=$?
  [ "$code" -eq 5 ] || fail "a FIFO as the song: exit code $code, wanted 5"
  grep -q "cannot open .*plonkk.xm: it is a FIFO, not a regular file" "$work/err.txt" || fail "FIFO: $(cat "$work/err.txt")"
  rm plonkk.xm
  [ ! -e "$work/no-song" ] && [ ! -e "$work/not-a-song" ] && [ ! -e "$work/fifo-song" ] ||
    fail "a capture without a song wrote files"

  # --to asks for frames past the repeat, and gets exactly those.
  cd "$(show_with_song "$fixtures/short.xm")"
  run 0 --out "$work/to" --no-video --from 295 --to 300
  [ "$(cd "$work/to" && ls frame-*.png | tr '\n' ' ')" = \
    "frame-00295.png frame-00296.png frame-00297.png frame-00298.png frame-00299.png frame-00300.png " ] ||
    fail "--to past the repeat: $(ls "$work/to")"
  expect_sound_of "$work/to/audio.wav" 301
  ;;
players)
  # Songs our player reads and libopenmpt refuses (FIXTURES is the program that writes them): the player that
  # plays the song times it too, so --player own captures them, and libopenmpt's refusal is in its own words.
  "$fixtures" "$work"
  for song in wide_length wide_patterns wide_instruments; do
    cd "$(show_with_song "$work/$song.xm")"
    run 0 --out "$work/$song" --player own --to 20 --no-video
    [ "$(frames_in_summary)" = 21 ] || fail "$song with our player: $(cat "$work/out.txt" "$work/err.txt")"
    expect_sound_of "$work/$song/audio.wav" 21
    run 5 --out "$work/$song-openmpt" --to 20
    grep -q "plonkk.xm is not a module libopenmpt reads: " "$work/err.txt" || fail "$song: $(cat "$work/err.txt")"
  done
  ;;
failures)
  # A file limit hits the sound or a picture part-way, at different points: the reason is printed, no
  # picture is cut short, the summary counts what is whole, and the WAV's header matches its sound.
  for kilobytes in 8 12 40 300; do
    out="$work/limit-$kilobytes"
    code=0
    (ulimit -f "$kilobytes"; trap '' XFSZ; exec "$capture" --out "$out" --no-video) >"$work/out.txt" 2>"$work/err.txt" || code=$?
    [ "$code" -eq 3 ] || { cat "$work/err.txt" >&2; fail "limit $kilobytes KB: exit code $code, wanted 3"; }
    grep -q "cannot write $out/.*: File too large" "$work/err.txt" || fail "limit $kilobytes KB: $(cat "$work/err.txt")"
    expect_whole_pngs "$out"
    expect_wav_header_matches "$out/audio.wav"
    grep -q "audio.wav (.*incomplete)" "$work/out.txt" || fail "limit $kilobytes KB: the summary hides the cut-short sound"
  done

  # An ffmpeg that fails is a failed capture, not a finished one without its video.
  mkdir "$work/bin"
  printf '#!/bin/sh\ncat >/dev/null\nexit 1\n' >"$work/bin/ffmpeg" && chmod +x "$work/bin/ffmpeg"
  code=0
  PATH="$work/bin:$PATH" "$capture" --out "$work/bad-ffmpeg" --no-png --from 240 >"$work/out.txt" 2>"$work/err.txt" || code=$?
  [ "$code" -eq 3 ] || fail "exit code $code with a failing ffmpeg, wanted 3"
  grep -q "ffmpeg could not encode the frames: ffmpeg exited with code 1; no show.mp4" "$work/err.txt" ||
    fail "failing ffmpeg: $(cat "$work/err.txt")"

  # A file limit hit while ffmpeg is encoding: the capture stops, reaps ffmpeg and leaves no video behind, now
  # or later.
  out="$work/limit-video"
  code=0
  (ulimit -f 300; trap '' XFSZ; exec "$capture" --out "$out" --from 10) >"$work/out.txt" 2>"$work/err.txt" || code=$?
  [ "$code" -eq 3 ] || { cat "$work/err.txt" >&2; fail "limit while encoding: exit code $code, wanted 3"; }
  grep -q "cannot write $out/.*: File too large" "$work/err.txt" || fail "limit while encoding: $(cat "$work/err.txt")"
  expect_whole_pngs "$out"
  expect_wav_header_matches "$out/audio.wav"
  if command -v ffmpeg >/dev/null; then
    left=$(encoders_of "$out")
    [ -z "$left" ] || fail "ffmpeg is still running: $left"
    [ -z "$(find "$out" -name '*.mp4')" ] || fail "a video was left: $(find "$out")"
  fi
  ;;
*) fail "unknown mode $mode" ;;
esac
echo "ok"
