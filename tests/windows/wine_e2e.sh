#!/usr/bin/env bash
# End-to-end runs of the Windows show (muzu.exe from the dist folder) under Wine and Xvfb, as a person uses it.
#   prefix           makes the Wine prefix the runs share: no installer prompts, Wine draws the windows
#                    itself (there is no window manager) and shows no crash dialog
#   windowed         No (the N key) in the real message box; the window " vorka muzu?", short of the screen,
#                    shows a picture and the song plays through the run's sound server; Esc ends it with 0
#   close            No (Esc) in the box; the window closed through the window system, with WM_DELETE_WINDOW as
#                    a close box or Alt+F4 sends it: 0
#   destroyed        No in the box; another X client destroys the window (as xdotool windowclose does): the show
#                    ends at once, as closed, with 0
#   other-folder     as windowed, started from another working folder, one without the show's files: the show
#                    reads them from beside muzu.exe
#   fullscreen       Yes (Return) in the box, on a screen of the show's own size; a still frame of the title
#                    scene matches the Linux capture's nearest frame; Esc ends it with 0; the screen keeps its
#                    size and no window of the show is left
#   fullscreen-kill  Yes on a wider screen: the window is its centred 4:3 area; SIGKILL ends the show, and the
#                    screen is left as in fullscreen
#   song-end         a module whose order 7, row 62 comes after 4.1 s: exit 1, and the frame that read that
#                    position is drawn but never presented (Wine's relay trace of glClear and SwapBuffers)
#   no-sound         no sound server at all: the same module still ends the show in time on the silent clock
#   missing-picture  a picture removed from the folder: its error box ("LoadLZWFile error"), then exit 1
#   SCENARIO-waveout the scenario with the sound through waveOut, the output's fallback, instead of WASAPI
#   Every scenario with a sound server checks that the show's output started without falling back.
#   non-ascii-folder as other-folder, with the show's folder named in other scripts (Ünï/日本) and a UTF-8 locale
#   non-ascii-missing  a picture removed from that folder: the error box (its text from Wine's trace of it) names
#                    the folder as it is spelled, then exit 1
# usage: wine_e2e.sh prefix PREFIX
#        wine_e2e.sh SCENARIO PREFIX DIST_DIR X11_PROBE SONG_END_MODULE CAPTURE SHOW_DIR
set -euo pipefail

scenario=$1
export WINEPREFIX=$2 WINEDEBUG=-all

if [ "$scenario" = prefix ]; then
  rm -rf "$WINEPREFIX"
  # No display: nothing can ask a question. Without mscoree and mshtml Wine does not offer its installers.
  env -u DISPLAY WINEDLLOVERRIDES="mscoree,mshtml=" wineboot --init
  settings=$(mktemp --suffix=.reg)
  trap 'rm -f "$settings"' EXIT
  # Unmanaged, Wine-drawn windows; no crash dialog; which calls the relay trace of song-end logs.
  cat >"$settings" <<'EOF'
REGEDIT4

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Decorated"="N"
"Managed"="N"

[HKEY_CURRENT_USER\Software\Wine\WineDbg]
"ShowCrashDialog"=dword:00000000

[HKEY_CURRENT_USER\Software\Wine\Debug]
"RelayInclude"="opengl32.glClear;gdi32.SwapBuffers;winmm.waveOutOpen"
EOF
  env -u DISPLAY wine regedit /S "$settings"
  wineserver --wait
  echo "ok (prefix)"
  exit 0
fi

dist_dir=$3 probe=$4 song_end_module=$5 capture=$6 show_dir=$7
# The fallback output forced, for a scenario named with -waveout.
output=wasapi
if [[ "$scenario" == *-waveout ]]; then
  scenario=${scenario%-waveout} output=waveout
  export MUZU_SOUND_OUTPUT=waveout
fi
readonly title=" vorka muzu?"
# fullscreen's screen is the show's own size, so its picture lies on the capture's pixels; the others' is wider.
screen=1280x800
[ "$scenario" = fullscreen ] && screen=640x480

source "$(dirname "$0")/../live/x_session.sh"
source "$(dirname "$0")/../support/nearest_frame.sh"
# Every process of the run ends with it: the show's session, every Wine process of the prefix, the sound
# server and the X server. A signal ends the script through the same path.
end_wine_session() {
  [ -n "$show_pid" ] && kill -KILL -- "-$show_pid" 2>/dev/null || true
  wineserver --kill 2>/dev/null || true
  show_pid=""
  end_session
}
trap end_wine_session EXIT
trap 'exit 143' TERM INT HUP
fail() {
  echo "FAIL ($scenario): $*" >&2
  [ -f "$work/show.log" ] && grep -v ':trace:\|^[0-9a-f]*:\(Call\|Ret\) ' "$work/show.log" | sed 's/^/  muzu: /' >&2
  exit 1
}

[ -f "$dist_dir/muzu.exe" ] || fail "no muzu.exe in $dist_dir"
start_xvfb "$screen" || fail "no X server"
copy_show "$dist_dir"
case "$scenario" in
song-end | no-sound) cp "$song_end_module" "$work/show/plonkk.xm" ;;
missing-picture | non-ascii-missing) rm "$work/show/pics/logo.zpk" ;;
esac
# Letters outside every ANSI code page together; Wine takes the host's file names in the locale's encoding.
readonly other_scripts_folder="Ünï/日本"
case "$scenario" in
non-ascii-*)
  export LC_ALL=C.UTF-8
  mkdir -p "$work/${other_scripts_folder%/*}"
  mv "$work/show" "$work/$other_scripts_folder"
  ;;
esac

# The Linux capture of the title scene after its first flash, every other frame of six beats, made before Wine
# starts so that the two do not share the processors (it stops after its last frame: 0).
if [ "$scenario" = fullscreen ]; then
  code=0
  (cd "$show_dir" && "$capture" --out "$work/capture" --answer yes --from 440 --to 600 --every 2 --no-video \
                                >"$work/capture.log" 2>&1) || code=$?
  [ "$code" = 0 ] || fail "the Linux capture ended with exit code $code: $(cat "$work/capture.log")"
fi

# A sound server of the run's own; no-sound has none, and nothing may start one. Wine's ALSA driver stays off, so
# a sound card of the machine cannot stand in for the server.
use_own_sound_server
export WINEDLLOVERRIDES="winealsa.drv=d"
if [ "$scenario" != no-sound ]; then
  start_sound_server || fail "the sound server did not start: $(cat "$work/pulse.log")"
fi

# The show in its folder (other-folder: from the one above it), in a session of its own; with song-end, Wine
# logs its glClear and SwapBuffers calls.
debug=-all
[ "$scenario" = song-end ] && debug=-all,+relay
[ "$scenario" = non-ascii-missing ] && debug=-all,+msgbox
start_in=$work/show program=muzu.exe
case "$scenario" in
other-folder) start_in=$work program=show/muzu.exe ;;
non-ascii-*) start_in=$work program=$other_scripts_folder/muzu.exe ;;
esac
(cd "$start_in" && WINEDEBUG=$debug exec setsid wine "$program" >"$work/show.log" 2>&1) &
show_pid=$!

mode_before=$(xdpyinfo | grep dimensions)
# No window of the show left and the screen as it was.
expect_desktop_back() {
  wait_for 5 bash -c "! xwininfo -root -tree | grep -q '(\"muzu.exe\"'" ||
    fail "windows of the show are left: $(xwininfo -root -tree | grep '("muzu.exe"')"
  [ "$mode_before" = "$(xdpyinfo | grep dimensions)" ] ||
    fail "the screen changed from '$mode_before' to '$(xdpyinfo | grep dimensions)'"
}

# The question: Return presses Yes, the default button; N is No's key; Esc, the box's cancel, answers No.
wait_for 30 has_window "^_^" || fail "no message box asking \"fullscreen?\""
box=$(top_window "^_^")
wait_for 10 viewable "$box" || fail "the message box never appeared on the screen"
focus "$box"
declare -A answer_key=([windowed]=n [close]=Escape [destroyed]=n [other-folder]=n [fullscreen]=Return
                       [fullscreen-kill]=Return [song-end]=n [no-sound]=n [missing-picture]=n
                       [non-ascii-folder]=n [non-ascii-missing]=n)
xdotool key "${answer_key[$scenario]}"
answered=$(date +%s%N)

if [ "$scenario" = missing-picture ] || [ "$scenario" = non-ascii-missing ]; then
  if ! wait_for 15 has_window "LoadLZWFile error"; then
    box=$(top_window "MusicModule::Load error")$(top_window "LoadLZWFile error")
    fail "no error box for the missing picture${box:+ (another error box is up)}"
  fi
  box=$(top_window "LoadLZWFile error")
  wait_for 10 viewable "$box" || fail "the error box never appeared on the screen"
  focus "$box"
  if [ "$scenario" = non-ascii-missing ]; then
    # The text the box shows, as Wine's trace of it spells it: UTF-16 with \XXXX for each letter past ASCII.
    python3 -c '
import re, sys
for line in open(sys.argv[1], encoding="utf-8", errors="replace"):
    if ":trace:msgbox:" in line and "Looked in" in line:
        text = line.split("L\"", 1)[1].rstrip().removesuffix("\"")
        codes = {"n": "\n", "r": "\r", "t": "\t"}
        print(re.sub(r"\\([0-9a-f]{4}|.)", lambda m: chr(int(m[1], 16)) if len(m[1]) == 4 else codes.get(m[1], m[1]), text))
' "$work/show.log" >"$work/box.txt"
    wine_folder="Z:$(tr / '\\' <<<"$work/$other_scripts_folder")"
    grep -qxF "Looked in $wine_folder" "$work/box.txt" ||
      fail "the error box does not name the folder $wine_folder: $(cat "$work/box.txt")"
    grep -qF "could not open pics\\logo.zpk" "$work/box.txt" ||
      fail "the error box does not name the missing picture: $(cat "$work/box.txt")"
  fi
  xdotool key Return
  expect_exit 10 1 "the missing picture"
  expect_desktop_back
  echo "ok ($scenario)"
  exit 0
fi

# xdotool's own search, by the exact title.
wait_for 15 bash -c "xdotool search --name '^ vorka muzu\\?\$' >/dev/null" || fail "no window titled \"$title\""
window=$(xdotool search --name '^ vorka muzu\?$' | head -n1)

# The window's place on the screen, as WIDTHxHEIGHT+X+Y.
geometry() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                                      /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h "+" x "+" y}'; }
# A screenshot of the window alone.
shoot() {
  running || fail "the show ended early"
  local box
  for box in "LoadLZWFile error" "MusicModule::Load error"; do
    has_window "$box" && fail "the show could not load its files (an error box \"$box\" is up)"
  done
  /usr/bin/import -window root -crop "$(geometry "$window")" +repage "$work/window.png"
}

# True once the window shows the intro's white, which fills it but for Wine's frame; a window that GL never drew
# into stays black.
shows_picture() {
  shoot
  mean=$(/usr/bin/convert "$work/window.png" -format "%[fx:mean]" info:)
  awk -v m="$mean" 'BEGIN { exit !(m > 0.5) }'
}
# Once the show draws: where the window lies, and what it shows.
case "$scenario" in
windowed | close | destroyed | other-folder | non-ascii-folder | fullscreen-kill)
  wait_for 15 shows_picture || fail "the window shows no picture (mean $mean)"
  read -r width height left _ <<<"$(geometry "$window" | tr 'x+' '  ')"
  ;;
esac
case "$scenario" in
windowed | close | other-folder | non-ascii-folder)
  [ "$height" -lt "${screen#*x}" ] || fail "the No answer gave a window of the screen's height: $(geometry "$window")"
  pactl list short sink-inputs | grep -q . || fail "the show plays nothing through the sound server"
  ;;
fullscreen)
  # The title scene, from 7.7 s of the song: once its first white flash has faded, pictures on black stay
  # still between the beats. A black corner tells such a frame from the flash and from the intro's white.
  still_title() {
    shoot
    [ "$(/usr/bin/convert "$work/window.png" -crop 16x16+0+0 -format "%[fx:maxima]" info:)" = 0 ]
  }
  # The intro's white first: until the show draws, the window is black as well.
  wait_for 15 shows_picture || fail "the window shows no picture (mean $mean)"
  wait_for 30 still_title || fail "the title scene never showed a still frame"
  read -r mae far frame <<<"$(nearest_frame "$work/window.png" "$work"/capture/frame-*.png)"
  echo "nearest Linux frame: $frame, mean difference $mae, pixels more than 10% apart: $far"
  # Both sides draw with Mesa here and agree to the pixel; another GL may round edges and filter textures a
  # little differently, which these bounds allow. The nearest wrong picture, the title's next one, is 0.0067
  # apart with 1.4% of its pixels: a picture missing, moved or scaled is far outside them.
  awk -v m="$mae" -v f="$far" 'BEGIN { exit !(m < 0.002 && f < 0.003) }' ||
    fail "the picture differs from the Linux capture's $frame: mean $mae, $far of the pixels more than 10%"
  ;;
esac

case "$scenario" in
windowed | other-folder | non-ascii-folder | fullscreen)
  focus "$window"
  xdotool key Escape
  expect_exit 10 0 "Esc"
  ;;
close)
  "$probe" close "$window"
  expect_exit 10 0 "closing the window"
  ;;
destroyed)
  xdotool windowclose "$window"
  expect_exit 10 0 "the window's destruction by another client"
  ;;
fullscreen-kill)
  # The picture's 4:3 area at the screen's full height, centred, with black bars beside it.
  [ "$height" = "${screen#*x}" ] && [ $((width * 3 - height * 4)) -ge -4 ] && [ $((width * 3 - height * 4)) -le 4 ] &&
    [ $((2 * left + width - ${screen%x*})) -ge -1 ] && [ $((2 * left + width - ${screen%x*})) -le 1 ] ||
    fail "the fullscreen window is $(geometry "$window"), not the screen's centred 4:3 area"
  kill -KILL "$show_pid"
  await_exit 10
  ;;
song-end)
  expect_exit 40 1 "the song's end"
  # The frame that read order 7, row 62 was drawn but never presented: no swap after the last clear.
  last=$(grep -E '^[0-9a-f]+:Call (opengl32\.glClear|gdi32\.SwapBuffers)\(' "$work/show.log" | tail -n1)
  [ -n "$last" ] || fail "the relay trace logged no glClear or SwapBuffers"
  [[ "$last" == *glClear* ]] || fail "the last frame was presented: $last"
  # waveOut is opened only where it was asked for.
  opened=no
  grep -q '^[0-9a-f]*:Call winmm\.waveOutOpen(' "$work/show.log" && opened=yes
  [ "$opened" = "$([ "$output" = waveout ] && echo yes || echo no)" ] ||
    fail "with the $output output, waveOut opened: $opened"
  ;;
no-sound)
  expect_exit 40 1 "the song's end"
  # The song reaches its end 4.1 s after it starts, and it starts after the answer; loading the pictures
  # under Wine adds a second or two. A clock that ran fast would end it early, one that stood still never.
  seconds=$(awk -v a="$answered" -v b="$(date +%s%N)" 'BEGIN { printf "%.1f", (b - a) / 1e9 }')
  echo "without sound the song ended $seconds s after the answer"
  grep "^muzu: " "$work/show.log" || true
  grep -q "^muzu: no sound output (.*); the song plays silently" "$work/show.log" ||
    fail "the show did not say that it plays silently"
  awk -v s="$seconds" 'BEGIN { exit !(s >= 4.0 && s < 12) }' ||
    fail "without sound the song ended $seconds s after the answer, not 4 to 12 s"
  ;;
esac

expect_desktop_back
if [ "$scenario" != no-sound ] && grep -q "^muzu: .*\(did not start\|no sound output\)" "$work/show.log"; then
  fail "the $output output did not start"
fi
echo "ok ($scenario, $output output)"
