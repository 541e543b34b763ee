# Sourced by the end-to-end tests and the live benchmark: a private X server and sound server, the show started
# from a copy of its folder in a session of its own, and finding, focusing and waiting for windows.
# Sets: work (a temporary folder, removed at exit with the servers and the show), DISPLAY, xvfb_pid, pulse_pid,
# show_pid, and code (the show's exit code, from await_exit).

work=$(mktemp -d)
xvfb_pid="" pulse_pid="" show_pid=""
end_session() {
  [ -n "$show_pid" ] && kill -KILL -- "-$show_pid" 2>/dev/null || true
  [ -n "$pulse_pid" ] && kill "$pulse_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap end_session EXIT

# Polls a command every 0.1 s for up to $1 seconds; true once it succeeds.
wait_for() {
  local tenths=$(($1 * 10)); shift
  for _ in $(seq "$tenths"); do "$@" && return 0; sleep 0.1; done
  return 1
}

# start_xvfb WIDTHxHEIGHT: -displayfd picks a free display number and writes it once the server is ready;
# -noreset keeps atoms made by short-lived clients.
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  wait_for 10 test -s "$work/display" || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
}

# use_own_sound_server: PulseAudio clients of the run reach only the run's own server, through its socket, and
# none starts one by itself. start_sound_server starts it: a null sink "muzu_test" paced in real time, with its
# state in the run's folder.
use_own_sound_server() {
  mkdir -p -m 700 "$work/pulse"
  echo "autospawn = no" >"$work/pulse/client.conf"
  export PULSE_CLIENTCONFIG=$work/pulse/client.conf PULSE_SERVER=unix:$work/pulse/native
}
start_sound_server() {
  use_own_sound_server
  HOME=$work/pulse XDG_RUNTIME_DIR=$work/pulse pulseaudio --daemonize=no --no-cpu-limit -n --use-pid-file=no \
    --exit-idle-time=-1 --load="module-native-protocol-unix socket=$work/pulse/native auth-anonymous=1" \
    --load="module-null-sink sink_name=muzu_test" >"$work/pulse.log" 2>&1 &
  pulse_pid=$!
  wait_for 10 pactl info >/dev/null 2>&1
}

# The show runs from a copy of its folder in $work/show, as from an unpacked archive.
copy_show() { mkdir -p "$work/show" && cp -r "$1"/. "$work/show/"; }

# start_show [COMMAND...]: runs COMMAND (./muzu) in the copied folder in a session of its own, with SDL's
# dummy sound driver; its output goes to $work/show.log.
start_show() {
  local command=("$@")
  [ ${#command[@]} -gt 0 ] || command=(./muzu)
  (cd "$work/show" && SDL_AUDIODRIVER=dummy exec setsid "${command[@]}" >"$work/show.log" 2>&1) &
  show_pid=$!
}

# The id of the top-level window with this exact name (SDL's message box included), or nothing.
top_window() { xwininfo -root -tree | awk -v name="\"$1\":" 'index($0, name) { print $1; exit }'; }
has_window() { [ -n "$(top_window "$1")" ]; }
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"; }
# Without a window manager keyboard focus follows the pointer: move it in, then focus.
focus() { xdotool mousemove --window "$1" 20 20; xdotool windowfocus --sync "$1"; }
running() { kill -0 "$show_pid" 2>/dev/null; }

# Waits up to $1 seconds for the show to end and sets $code to its exit code (the caller's fail reports a time-out).
await_exit() {
  wait_for "$1" bash -c "! kill -0 $show_pid 2>/dev/null" || fail "the show did not end within $1 s"
  code=0
  wait "$show_pid" || code=$?
  show_pid=""
}
# expect_exit SECONDS CODE WHAT: the show ends within SECONDS with exit code CODE; WHAT ended it.
expect_exit() { await_exit "$1"; [ "$code" = "$2" ] || fail "$3 ended the show with exit code $code, not $2"; }
