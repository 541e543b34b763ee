#!/usr/bin/env bash
# End-to-end runs of the show's web page (the folder ./web.sh wrote) in one of Debian's browsers (chromium or
# firefox), headful under an Xvfb of the run's own with its sound going to a null sink of the run's own, served
# from 127.0.0.1 by Python, driven by drive.mjs:
#   song             N answers the question, while the sound server holds the browser's output for 3 s, as a
#                    slow output does; the canvas is 640x480 in the middle of the page; a still frame of the
#                    title scene and one of the tunnel match the nearest frames of muzu-capture; the sound
#                    recorded from the null sink begins with the song's first row, has at most 3 gaps of 10 ms
#                    or more beyond those the page saw itself, and follows the capture's sound; exit code 1 at
#                    the song's end, as long after its sound began as the capture's song lasts; no note that the
#                    show plays silently
#   escape           a click on No; Esc ends the show with 0
#   fullscreen       Y goes fullscreen, the canvas on the screen's largest 4:3 area with black bars; Esc leaves
#                    it and ends the show with 0
#   refused-fullscreen  Y on a page whose rules forbid fullscreen: the show stays in the page, on its largest 4:3
#                    area, whole and centred; Esc ends it with 0
#   missing-picture  a picture removed from the folder: its error box ("LoadLZWFile error") in the page, then 1
#   missing-song     the song removed: its error box ("MusicModule::Load error"), then 1
#   broken-files     the program or a show file missing, cut short or damaged, each in a tab of its own: the page
#                    ends with 1 and names the file, the address it came from and what went wrong
#   no-sound         the page from an address that is no secure origin (muzu.test, taken for 127.0.0.1), where
#                    browsers give it no audio worklet: the page says in a note why it plays silently and what
#                    to do, and a module whose order 7, row 62 comes after 4.1 s still ends the show in time
# In every scenario nothing is logged as an error on the page's console.
# usage: e2e.sh ENGINE SCENARIO DIST_DIR NODE_MODULES_DIR CAPTURE SHOW_DIR SONG_END_MODULE
set -euo pipefail

engine=$1 scenario=$2 dist_dir=$3 node_modules=$4 capture=$5 show_dir=$6 song_end_module=$7
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../live/x_session.sh"
source "$here/../support/nearest_frame.sh"
http_pid="" record_pid=""
end_web_session() {
  [ -n "$record_pid" ] && kill "$record_pid" 2>/dev/null || true
  # MUZU_WEB_KEEP=DIR keeps what the run recorded and captured there, to look at again.
  [ -n "${MUZU_WEB_KEEP:-}" ] && mkdir -p "$MUZU_WEB_KEEP" &&
    cp -r "$work/out" "$work"/heard.wav "$work"/capture-song "$MUZU_WEB_KEEP"/ 2>/dev/null || true
  [ -n "$http_pid" ] && kill "$http_pid" 2>/dev/null || true
  end_session
}
trap end_web_session EXIT
trap 'exit 143' TERM INT HUP
fail() {
  echo "FAIL ($scenario, $engine): $*" >&2
  exit 1
}

[ -f "$dist_dir/muzu.wasm" ] || fail "no muzu.wasm in $dist_dir"
# A wider screen than the show's shape, so that fullscreen has bars beside its 4:3 area.
screen=1280x800
start_xvfb "$screen" || fail "no X server"
start_sound_server || fail "the sound server did not start: $(cat "$work/pulse.log")"

mkdir -p "$work/site" "$work/out" "$work/home"
cp -r "$dist_dir"/. "$work/site/"
case "$scenario" in
missing-picture) rm "$work/site/pics/logo.zpk" ;;
missing-song) rm "$work/site/plonkk.xm" ;;
no-sound) cp "$song_end_module" "$work/site/plonkk.xm" ;;
esac

# capture NAME CODE [OPTION...]: muzu-capture into $work/capture-NAME, which must end with CODE (0 when it stopped
# at --to, 1 at the song's end); its summary in $work/capture-NAME.log. It plays the files in $data_dir, or in
# the show's folder.
capture() {
  local name=$1 expected=$2 code=0
  shift 2
  (cd "${data_dir:-$show_dir}" && "$capture" --out "$work/capture-$name" --player own --no-video "$@" \
                                >"$work/capture-$name.log" 2>&1) || code=$?
  [ "$code" = "$expected" ] || fail "the capture ended with exit code $code: $(cat "$work/capture-$name.log")"
}
# The title scene after its first flash, and the whole song's sound, made before the browser starts so that the
# two do not share the processors.
if [ "$scenario" = song ]; then
  capture title 0 --from 440 --to 600 --every 2
  capture song 1 --no-png
fi

# The page from 127.0.0.1, on a port the system chooses.
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work/site" >"$work/http.log" 2>&1 &
http_pid=$!
wait_for 10 grep -q "port [0-9]" "$work/http.log" || fail "the web server did not start: $(cat "$work/http.log")"
port=$(sed -n 's/.* port \([0-9]*\) .*/\1/p' "$work/http.log" | head -n1)

if [ "$scenario" = song ]; then
  parecord --device=muzu_test.monitor --rate=44100 --channels=2 --format=s16le --file-format=wav \
           "$work/heard.wav" &
  record_pid=$!
fi

HOME=$work/home MUZU_WINDOW_SIZE=${screen/x/,} \
  node "$here/drive.mjs" "$engine" "$scenario" "http://127.0.0.1:$port/" "$work/site" "$work/out" "$node_modules" ||
  fail "in the browser (above)"

case "$scenario" in
song)
  kill -INT "$record_pid"
  wait "$record_pid" || true
  record_pid=""
  # The title scene's pictures on black stay still between its beats: a black corner tells such a frame from a
  # white flash fading, whose brightness falls between the capture's frames.
  for shot in "$work"/out/title-*.png; do
    corner=$(/usr/bin/convert "$shot" -crop 16x16+0+0 -format "%[fx:maxima]" info:)
    [ "$corner" = 0 ] && { cp "$shot" "$work/out/title.png"; break; }
  done
  [ -f "$work/out/title.png" ] || fail "the title scene never showed a still frame"
  read -r _ ended <"$work/out/ended.txt"
  # The tunnel's motion and its dancers run on the show's tick count, the scene on the song heard. The page's tick
  # count is its clock, which starts with the page; muzu-capture's is set with --ticks, and its song's time at a
  # frame is its clock's, 20 ms a frame. The song's time at a reading: the song's end (order 7, row 62 heard: the
  # time of the capture's frame after its last) less the page's time from its last reading of the sound to its end,
  # less the song's frames heard from the reading to that last one. A capture whose tick count reads the page's
  # clock at that song time reads it at every frame. The screenshot shows a frame drawn between the readings just
  # before and just after it, or the one on the screen when it began: the page draws 16 to 20 frames a second here,
  # and the GPU needs 40 to 60 ms for each, so that one was drawn up to about 200 ms (10 frames of the capture)
  # before the first reading.
  [ -f "$work/out/tunnel-0.heard" ] && [ -f "$work/out/last-heard.txt" ] ||
    fail "the page's sound was not playing at the tunnel's screenshot or before its end"
  read -r shot_ms shot_frame _ after_frame <"$work/out/tunnel-0.heard"
  read -r last_ms last_frame page_end_ms <"$work/out/last-heard.txt"
  read -r frames _ < <(sed -n 's/^muzu-capture: \([0-9]*\) frames.*/\1/p' "$work/capture-song.log")
  read -r ticks first last < <(awk -v n="$frames" -v sm="$shot_ms" -v sf="$shot_frame" -v af="$after_frame" \
                                   -v lm="$last_ms" -v lf="$last_frame" -v e="$page_end_ms" 'BEGIN {
    song_ms = 20 * (n + 1) - (e - lm) - (lf - sf) / 44.1
    printf "%d %d %d\n", sm - song_ms, song_ms / 20 - 10, (song_ms + (af - sf) / 44.1) / 20 + 2 }')
  [ "$ticks" -ge 0 ] || fail "the page's clock read $shot_ms ms at the song's $shot_frame, before the song began"
  capture tunnel 0 --from "$first" --to "$last" --ticks "$ticks"
  # Each beat turns the dancers to their other picture on the first frame drawn in its row. A row lasts 120 ms and
  # beats come as close as one row apart (rows 27 and 28), so a page that drew nothing for that long missed one, as
  # the native show would, and shows each dancer's other picture from then on: the same frames with each dancer's
  # two pictures swapped stand for it.
  swapped=$work/dancers-swapped
  mkdir -p "$swapped"
  cp -r "$show_dir/bigfont.lzw" "$show_dir/plonkk.xm" "$show_dir/pics" "$swapped/"
  for dancer in muzu1 muzu2; do
    mv "$swapped/pics/${dancer}_frame1.zpk" "$swapped/pics/${dancer}_frame0.zpk"
    mv "$swapped/pics/${dancer}_frame2.zpk" "$swapped/pics/${dancer}_frame1.zpk"
    mv "$swapped/pics/${dancer}_frame0.zpk" "$swapped/pics/${dancer}_frame2.zpk"
  done
  data_dir=$swapped capture tunnel-swapped 0 --from "$first" --to "$last" --ticks "$ticks"
  cp "$work/out/tunnel-0.png" "$work/out/tunnel.png"
  # Measured here: the title 0.00001 to 0.00003 and 0%, the tunnel 0.005 to 0.016 and 0.6 to 3.2%. WebGL through
  # SwiftShader rounds edges and filters textures a little differently from Mesa's OSMesa, most on the tunnel's many
  # small faces. The nearest wrong title picture is 0.0067 apart with 1.4% of its pixels; the tunnel's next frame,
  # 20 ms on, is 0.048 apart.
  for bound in "title 0.01 0.04" "tunnel 0.03 0.06"; do
    read -r name mean_bound far_bound <<<"$bound"
    read -r mae far frame <<<"$(nearest_frame "$work/out/$name.png" "$work/capture-$name"*/frame-*.png)"
    echo "$name: nearest capture frame $frame, mean difference $mae, pixels more than 10% apart: $far"
    [ "$name" = tunnel ] && echo "  (the page's readings put it between frames $first and $last)"
    awk -v m="$mae" -v f="$far" -v mb="$mean_bound" -v fb="$far_bound" 'BEGIN { exit !(m < mb && f < fb) }' ||
      fail "the $name differs from the capture's $frame: mean $mae, $far of the pixels more than 10%"
  done
  # What was heard, judged with the page's own account of its sound's gaps: a machine too busy to feed the page
  # leaves gaps the page saw itself (its queue ran dry, its output fell behind the wall clock), and each stretches
  # the song; gaps the page did not see, a beginning other than the song's first row, or another song are faults.
  read -r starved_ms behind_ms sound_began <"$work/out/sound-gaps.txt"
  accounted_ms=$((starved_ms + behind_ms))
  echo "the machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
  gaps_verdict=$(node "$here/quiet_runs.mjs" "$work/heard.wav" "$work/capture-song/audio.wav" "$accounted_ms") ||
    fail "the sound heard is not whole or does not begin with the song: $gaps_verdict"
  echo "$gaps_verdict"
  loudness_args=()
  grep -q "the machine starved it" <<<"$gaps_verdict" && loudness_args=(--gaps-accounted)
  node "$here/loudness.mjs" "$work/heard.wav" "$work/capture-song/audio.wav" ${loudness_args[@]+"${loudness_args[@]}"} ||
    fail "the sound heard does not follow the song"
  # The song plays from its output's start to its end as long as the capture's song lasts (its frames, 20 ms
  # each, and the one that ends it), less up to the output's latency, and longer by the gaps the page saw.
  song_s=$(awk -v n="$frames" 'BEGIN { printf "%.2f", 0.02 * (n + 1) }')
  played_s=$(awk -v e="$ended" -v b="$sound_began" 'BEGIN { printf "%.2f", e - b }')
  awk -v p="$played_s" -v s="$song_s" -v a="$accounted_ms" 'BEGIN { exit !(p >= s - 0.3 && p < s + 1 + a / 1000) }' ||
    fail "the song played for $played_s s (from $sound_began s to $ended s after the answer), not its $song_s s" \
         "(and the page's own ${accounted_ms} ms of gaps)"
  ;;
no-sound)
  read -r _ ended _ <"$work/out/ended.txt"
  echo "without sound the song ended $ended s after the answer"
  awk -v s="$ended" 'BEGIN { exit !(s >= 4.1 && s < 8) }' ||
    fail "without sound the song ended $ended s after the answer, not 4.1 to 8 s"
  ;;
esac
echo "ok ($scenario, $engine)"
