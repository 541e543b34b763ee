#!/usr/bin/env bash
# The package on a clean Debian 12, as a person installs and uses it: apt-get brings only run-time packages (no
# compiler, no -dev); a user's login shell finds the programs, and from /tmp, which holds none of the show's
# files, the show asks its question under Xvfb, runs when answered No and ends with 0 on Esc, and muzu-capture
# writes frames; apt-get remove leaves nothing in /usr.
# Prints the package's size and its run-time dependencies.
# usage: installed_test.sh PACKAGE.deb   (as root, on a system to throw away: the fresh-machine check runs it)
set -euo pipefail
deb=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
export DEBIAN_FRONTEND=noninteractive
say() { printf '[installed] %s\n' "$*"; }
fail() { echo "FAIL: $*" >&2; [ -f "${work:-}/show.log" ] && sed 's/^/  muzu: /' "$work/show.log" >&2; exit 1; }
installed_packages() { dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" { print $2 }' | sort; }

say "the package: $(du -k "$deb" | cut -f1) KiB, $(dpkg-deb -f "$deb" Installed-Size) KiB installed"
say "Depends: $(dpkg-deb -f "$deb" Depends)"
say "Recommends: $(dpkg-deb -f "$deb" Recommends)"

# 1. apt-get install, recommended packages included, as a person would.
apt-get update -q >/dev/null
before=$(installed_packages)
apt-get install -y -q "$deb" >/tmp/install.log 2>&1 || { tail -n 20 /tmp/install.log; fail "apt-get install $deb"; }
brought=$(comm -13 <(echo "$before") <(installed_packages))
say "apt-get install brought $(echo "$brought" | wc -l) packages: $(echo "$brought" | tr '\n' ' ')"
say "apt-get: $(grep -E '^(Need to get|After this operation)' /tmp/install.log | tr '\n' ' ')"
build_tools=$(echo "$brought" | grep -E -e '-dev$' \
  -e '^(gcc|g\+\+|cpp|clang|llvm|binutils|make|cmake|ninja-build|pkg-config|pkgconf|build-essential)(-|$)' || true)
[ -z "$build_tools" ] || fail "installing the package brought build tools: $(echo "$build_tools" | tr '\n' ' ')"
# SDL loads these for the window's GL context; the X tools installed below would bring libGL too and hide it.
for library in libgl1 libegl1; do
  dpkg-query -W -f='${Status}' "$library" 2>/dev/null | grep -q 'install ok installed' ||
    fail "the package did not bring $library, which the show's window needs for its GL context"
done
files=$(dpkg -L muzu)

# 2. The show and muzu-capture as a user runs them, from a login shell (whose PATH holds /usr/games), in /tmp.
# The X tools are the test's own.
apt-get install -y -q --no-install-recommends xvfb xdotool x11-utils >/tmp/x-tools.log 2>&1 ||
  { tail -n 20 /tmp/x-tools.log; fail "installing the X tools"; }
useradd --create-home viewer
as_viewer() { runuser -l viewer -w DISPLAY,SDL_AUDIODRIVER -c "cd /tmp && $1"; }
found=$(as_viewer 'for program in muzu muzu-capture zpk; do command -v $program; done' | tr '\n' ' ')
[ "$found" = "/usr/games/muzu /usr/bin/muzu-capture /usr/bin/zpk " ] || fail "a login shell finds the programs at: $found"
source "$here/../live/x_session.sh"
start_xvfb 1024x768 || fail "no X server"
mkdir -p "$work/show"  # where start_show starts; the show itself starts in /tmp
start_show runuser -l viewer -w DISPLAY,SDL_AUDIODRIVER -c 'cd /tmp && exec muzu'
wait_for 20 has_window "^_^" || fail "no message box asking \"fullscreen?\""
box=$(top_window "^_^")
wait_for 15 viewable "$box" || fail "the message box never appeared on the screen"
focus "$box"
xdotool key Escape  # No
wait_for 15 has_window " vorka muzu?" || fail "no show window after answering No"
window=$(top_window " vorka muzu?")
sleep 2
running || fail "the show ended early"
focus "$window"
xdotool key Escape
expect_exit 10 0 "Esc"
say "muzu from /tmp: asked, ran when answered No, ended with 0 on Esc"

rm -rf /tmp/capture
code=0
as_viewer 'muzu-capture --to 10 --no-video' >"$work/capture.log" 2>&1 || code=$?
[ "$code" = 0 ] || { cat "$work/capture.log" >&2; fail "muzu-capture ended with $code, not 0 (stopped after --to)"; }
frames=$(ls /tmp/capture | grep -c '^frame-000[01][0-9]\.png$' || true)
[ "$frames" = 11 ] && [ -s /tmp/capture/audio.wav ] || fail "muzu-capture wrote $(ls /tmp/capture | tr '\n' ' ')"
say "muzu-capture from /tmp: frames 0 to 10 and audio.wav in /tmp/capture"

# 3. apt-get remove: none of the package's files is left, and of its folders only those other packages share.
apt-get remove -y -q muzu >/tmp/remove.log 2>&1 || { tail -n 20 /tmp/remove.log; fail "apt-get remove muzu"; }
left=$(while read -r path; do
  [ -e "$path" ] || continue
  [ -d "$path" ] && dpkg -S "$path" >/dev/null 2>&1 && continue
  echo "$path"
done <<<"$(echo "$files" | grep "^/usr/")")
left+=$(find /usr -iname '*muzu*')
[ -z "$left" ] || fail "apt-get remove muzu left: $left"
say "apt-get remove muzu: nothing of it left in /usr"
