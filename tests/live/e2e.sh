#!/usr/bin/env bash
# End-to-end runs of the live show under Xvfb, as a person uses it: answer the question, look at the window,
# press Esc or close it, or let the song end. One scenario per run:
#   windowed    No; a framed 640 by 480 window with a cursor and a picture; Esc ends it with 0
#   fullscreen  Yes; a borderless window over the whole screen, no cursor, the picture with black bars; Esc
#               ends it with 0; the screen's mode is the same afterwards. On this software renderer the show
#               draws 640 by 480 and scales it: the picture's edges are soft
#   fullscreen-native
#               the same with MUZU_FULLSCREEN_SIZE=native: the show draws the screen's own pixels, and the
#               picture's edges are sharp
#   resized     No, then the window resized to 1000 by 750 (as a window manager's maximise would): the show
#               draws the whole new client area, its picture centred in it
#   close       the question's box closed instead of answered (the safe answer: No), then the window
#               closed through the window system: 0
#   signal      SIGTERM ends the show as a closed window does: 0
#   interrupt   SIGINT, the same
#   destroyed   another client destroys the window (as xdotool windowclose does): it closes as usual, 0
#   question-signal, question-interrupt, question-kill
#               SIGTERM, SIGINT or SIGKILL while the question's box waits: the show ends at once (0 but for
#               SIGKILL), and neither the box nor its process outlives it
#   song-end    a module whose order 7, row 62 comes after 4 s: the show ends by itself with 1, and the
#               frame that read that position is drawn but never presented (checked with apitrace)
#   no-display  without a display, or with one that no server answers at: one clear line saying which, exit 1
# usage: e2e.sh SCENARIO MUZU SHOW_DIR X11_PROBE SONG_END_MODULE
set -euo pipefail

scenario=$1 muzu=$2 show_dir=$3 probe=$4 song_end_module=$5
readonly title=" vorka muzu?" screen_width=1280 screen_height=800

if [ "$scenario" = no-display ]; then
  # The environment's display variables, and what the one line must say. No X server listens on display
  # 64999 and no Wayland compositor at "muzu-none" in an empty runtime folder. XDG_RUNTIME_DIR is not set
  # otherwise, as in a bare session: no library's complaint about it may come before the show's own line.
  runtime=$(mktemp -d)
  trap 'rm -rf "$runtime"' EXIT
  cases=(
    "-u DISPLAY -u WAYLAND_DISPLAY|neither DISPLAY (X11) nor WAYLAND_DISPLAY (Wayland) is set"
    "-u WAYLAND_DISPLAY DISPLAY=:64999|no X server answers at DISPLAY=:64999 (is it running, and may this user connect to it?)"
    "-u DISPLAY WAYLAND_DISPLAY=muzu-none XDG_RUNTIME_DIR=$runtime|no Wayland compositor answers at WAYLAND_DISPLAY=muzu-none (is it running, with its socket in XDG_RUNTIME_DIR?)"
  )
  for entry in "${cases[@]}"; do
    read -r -a settings <<<"${entry%%|*}"
    code=0
    message=$(env -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER "${settings[@]}" "$muzu" 2>&1) || code=$?
    [ "$code" = 1 ] || { echo "FAIL ($scenario, ${entry%%|*}): exit code $code, not 1" >&2; exit 1; }
    [ "$message" = "muzu: cannot open the display: ${entry#*|}" ] ||
      { echo "FAIL ($scenario, ${entry%%|*}): said '$message'" >&2; exit 1; }
  done
  echo "ok ($scenario)"
  exit 0
fi

source "$(dirname "$0")/x_session.sh"
fail() { echo "FAIL ($scenario): $*" >&2; [ -f "$work/show.log" ] && sed 's/^/  muzu: /' "$work/show.log" >&2; exit 1; }

start_xvfb "${screen_width}x${screen_height}" || fail "no X server"
# Window managers create this atom; without it SDL leaves out the decoration hints this test reads.
"$probe" atom _MOTIF_WM_HINTS

[ -f "$show_dir/bigfont.lzw" ] || fail "the show's data is missing from $show_dir"
copy_show "$show_dir"
cp "$muzu" "$work/show/muzu"
[ "$scenario" = song-end ] && cp "$song_end_module" "$work/show/plonkk.xm"
mode_before=$(xdpyinfo | grep dimensions)
# The renderer decides fullscreen's size unless the environment forces it.
if [ "$scenario" = fullscreen-native ]; then export MUZU_FULLSCREEN_SIZE=native; else unset MUZU_FULLSCREEN_SIZE; fi
if [ "$scenario" = song-end ] && command -v apitrace >/dev/null; then
  start_show apitrace trace --output "$work/gl.trace" ./muzu
else
  start_show
fi

# The question: Return presses Yes (the first button), Escape presses No (the last).
wait_for 15 has_window "^_^" || fail "no message box asking \"fullscreen?\""
box=$(top_window "^_^")
# Found as soon as it exists; keys reach it only once it is mapped.
wait_for 15 viewable "$box" || fail "the message box never appeared on the screen"

case "$scenario" in
question-*)
  declare -A signal_of=([question-signal]=TERM [question-interrupt]=INT [question-kill]=KILL)
  session=$show_pid  # setsid made the show its session's leader; the box's process belongs to it too
  kill -"${signal_of[$scenario]}" "$show_pid"
  await_exit 10
  [ "$scenario" = question-kill ] || [ "$code" = 0 ] || fail "the signal ended the show with exit code $code, not 0"
  wait_for 5 bash -c "! pgrep -s $session >/dev/null" || fail "the box's process outlived the show: $(pgrep -a -s "$session")"
  has_window "^_^" && fail "the question's box is still on the screen"
  echo "ok ($scenario)"
  exit 0
  ;;
esac

focus "$box"
case "$scenario" in
fullscreen*) xdotool key Return ;;
close) "$probe" close "$box" ;;
*) xdotool key Escape ;;
esac

wait_for 15 has_window "$title" || fail "no window titled \"$title\""
window=$(top_window "$title")
# Read at once; a short song may already have ended and taken its window (then only song-end goes on).
geometry=$(xwininfo -id "$window" 2>/dev/null | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                                        /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h "+" x "+" y}' || true)
decorations=$(xprop -id "$window" _MOTIF_WM_HINTS 2>/dev/null | awk -F', ' '{print $3}' || true)
# Looks at the window after a few dozen frames: its screenshot, and the cursor over it.
look() {
  sleep 1.5
  running || fail "the show ended early"
  focus "$window"
  cursor_pixels=$("$probe" cursor)
  /usr/bin/import -window root "$work/screen.png"
}
# Brightest channel value (0..1) and mean of a region of the screenshot.
region() { /usr/bin/convert "$work/screen.png" -crop "$1" +repage -format "%[fx:maxima] %[fx:mean]" info:; }
# The widest edge, in pixels, between the white around the intro's picture and the picture's dark outline,
# on rows through its middle, from the left (x from $1) and from the right (x down from $2). A picture drawn at
# the screen's pixels steps from white to the outline at once (0); one drawn at 640 by 480 and scaled passes
# through grey on the way.
widest_edge() {
  /usr/bin/convert "$work/screen.png" -crop "$(($2 - $1))x41+$1+380" +repage -colorspace gray -depth 8 txt:- |
    awk -F'[,: ]+' 'NR > 1 { v[$1 + 1, $2 + 1] = substr($0, index($0, "(") + 1) + 0; w = $1 + 1 > w ? $1 + 1 : w }
      function measure(row, from, step,   x, dark, width) {
        for (x = from; v[x, row] >= 250; x += step) {}
        dark = v[x, row]
        for (i = 0; i < 6; i++) if (v[x + i * step, row] < dark) dark = v[x + i * step, row]
        for (width = 0; v[x, row] > dark + 10; x += step) width++
        return width
      }
      END { for (row = 1; row <= 41; row += 5) {
              a = measure(row, 1, 1); b = measure(row, w, -1)
              widest = a > widest ? a : widest; widest = b > widest ? b : widest }
            print widest + 0 }'
}

case "$scenario" in
windowed | close | signal | interrupt | destroyed)
  look
  [ "$geometry" = "640x480+0+0" ] || fail "the window is $geometry, not 640x480 at the origin"
  [ "$decorations" = 0x1 ] || fail "the window asks for no frame (decorations $decorations)"
  xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ || fail "the window is not to be maximised"
  xprop -id "$window" WM_NORMAL_HINTS | grep -q "program specified maximum size" && fail "the window cannot be resized"
  [ "$cursor_pixels" -gt 0 ] || fail "the cursor is hidden over the window"
  read -r brightest _ <<<"$(region 640x480+0+0)"
  awk -v b="$brightest" 'BEGIN { exit !(b > 0.5) }' || fail "the window shows no picture"
  ;;
fullscreen*)
  look
  [ "$geometry" = "${screen_width}x${screen_height}+0+0" ] || fail "the window is $geometry, not the whole screen"
  [ "$decorations" = 0x0 ] || fail "the fullscreen window asks for a frame (decorations $decorations)"
  [ "$cursor_pixels" -eq 0 ] || fail "the cursor shows over the fullscreen window ($cursor_pixels pixels)"
  # The screen's largest 4:3 area is 1066 by 800, centred: black bars of 107 pixels left and right.
  read -r left _ <<<"$(region 100x800+0+0)"
  read -r right _ <<<"$(region 100x800+1180+0)"
  read -r middle _ <<<"$(region 1040x800+120+0)"
  [ "$left" = 0 ] && [ "$right" = 0 ] || fail "the bars beside the picture are not black ($left, $right)"
  awk -v b="$middle" 'BEGIN { exit !(b > 0.5) }' || fail "the fullscreen window shows no picture"
  edge=$(widest_edge 120 1160)
  if [ "$scenario" = fullscreen ]; then
    grep -q "fullscreen draws 640x480 and scales it to the screen (renderer: " "$work/show.log" ||
      fail "the software renderer did not choose 640 by 480 scaled"
    [ "$edge" -ge 1 ] || fail "the picture scaled from 640 by 480 has hard edges ($edge pixels wide)"
  else
    [ "$edge" -eq 0 ] || fail "the picture's edges are $edge pixels wide: it was not drawn at the screen's pixels"
  fi
  ;;
resized)
  xdotool windowsize "$window" 1000 750
  look
  # The intro's picture, while it shows (its first seconds), is 0.4 by 0.2 of the client area, in its middle:
  # 160 by 150 pixels centred at 500,375. A show still drawing at 640 by 480 would put a smaller one low on
  # the left. (The white around it says nothing: clearing fills the whole window whatever the viewport.)
  read -r width height x y <<<"$(/usr/bin/convert "$work/screen.png" -crop 1000x750+0+0 +repage -fuzz 10% -trim \
                                  -format "%w %h %X %Y" info:)"
  box="${width}x${height} centred at $((${x#+} + width / 2)),$((${y#+} + height / 2))"
  near() { [ $(($1 - $2)) -ge -4 ] && [ $(($1 - $2)) -le 4 ]; }
  near "$width" 160 && near "$height" 150 && near $((${x#+} + width / 2)) 500 && near $((${y#+} + height / 2)) 375 ||
    fail "the resized window's picture is $box, not 160x150 centred at 500,375"
  ;;
esac

case "$scenario" in
windowed | fullscreen* | resized)
  focus "$window"
  xdotool key Escape
  expect_exit 10 0 "Esc"
  ;;
close)
  grep -q '^\^_^: fullscreen? \[No\]$' "$work/show.log" || fail "the closed box's safe answer was not reported"
  "$probe" close "$window"
  expect_exit 10 0 "closing the window"
  ;;
signal | interrupt)
  signal=TERM
  [ "$scenario" = interrupt ] && signal=INT
  kill -"$signal" "$show_pid"
  expect_exit 10 0 "SIG$signal"
  ;;
destroyed)
  xdotool windowclose "$window"
  expect_exit 10 0 "the window's destruction"
  ;;
song-end)
  expect_exit 40 1 "the song's end"
  if [ -f "$work/gl.trace" ]; then
    # The frame that read order 7, row 62 was drawn but never presented: no swap after the last clear.
    last=$(apitrace dump "$work/gl.trace" 2>/dev/null | grep -E 'glClear\(|SwapBuffers\(' | tail -n1)
    [[ "$last" == *glClear* ]] || fail "the last frame was presented: $last"
  fi
  ;;
esac

mode_after=$(xdpyinfo | grep dimensions)
[ "$mode_before" = "$mode_after" ] || fail "the screen changed from '$mode_before' to '$mode_after'"
echo "ok ($scenario)"
