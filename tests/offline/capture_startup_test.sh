#!/usr/bin/env bash
# muzu-capture from a show's folder whose picture or font cannot be loaded: a load failure is a failure. The
# message names the file as the host spells it (pics/kolvo.zpk) and the folder it was looked for in, there is no summary, the exit code is 6, and
# nothing is written or removed: an earlier capture in the output folder stays byte for byte, and a new output
# folder is not made. The same from the installed layout, when a mount namespace can stand in for the data
# folder.
# usage: capture_startup_test.sh CAPTURE SHOW_DIR INSTALLED_DATA_DIR
set -euo pipefail
capture=$1
show_dir=$2
installed_data_dir=$3
source "$(dirname "$0")/capture_checks.sh"

# An earlier capture with every kind of output: pictures, audio.wav and, with ffmpeg, show.mp4.
earlier="$work/earlier"
run 1 --out "$earlier" --from 250
[ -f "$earlier/audio.wav" ] && [ -f "$earlier/frame-00253.png" ] || fail "no earlier capture: $(ls -A "$earlier")"
before=$(fingerprint "$earlier")

# break_file SHOW KIND FILE: damages FILE in the show folder SHOW the way KIND says.
break_file() {
  local path=$1/$3
  case $2 in
  missing) rm "$path" ;;
  damaged) head -c 3000 /dev/urandom >"$path" ;;
  cut-short) head -c "$(($(stat -c %s "$path") / 2))" "$path" >"$path.cut" && mv "$path.cut" "$path" ;;
  folder) rm "$path" && mkdir "$path" ;;
  unreadable) chmod 000 "$path" ;;
  esac
}

# expect_nothing_written CASE MESSAGE_FILE: the run failed as a load failure, and changed nothing.
expect_nothing_written() {
  grep -q "$2" "$work/err.txt" || fail "$1: the message does not name $2: $(cat "$work/err.txt")"
  grep -q "Looked in /" "$work/err.txt" || fail "$1: the message names no folder: $(cat "$work/err.txt")"
  grep -q "^muzu-capture: the show could not start, so nothing was written" "$work/err.txt" ||
    fail "$1: $(cat "$work/err.txt")"
  [ ! -s "$work/out.txt" ] || fail "$1: a summary was printed: $(cat "$work/out.txt")"
  [ "$(fingerprint "$earlier")" = "$before" ] || fail "$1 changed the earlier capture: $(ls -A "$earlier")"
  [ ! -e "$work/new" ] || fail "$1 left a new folder: $(ls -A "$work/new")"
}

cases="missing:pics/kolvo.zpk damaged:pics/kolvo.zpk cut-short:bigfont.lzw folder:pics/logo.zpk"
# Permissions do not stop root from reading.
[ "$(id -u)" -ne 0 ] && cases+=" unreadable:pics/tunnel.zpk"
for case in $cases; do
  IFS=: read -r kind file <<<"$case"
  broken="$work/show-$kind"
  cp -r "$show_dir" "$broken"
  break_file "$broken" "$kind" "$file"
  (cd "$broken" && run 6 --to 5 --out "$earlier")
  expect_nothing_written "$case" "$file"
  (cd "$broken" && run 6 --to 5 --out "$work/new/deeper")
  expect_nothing_written "$case into a new folder" "$file"
done

# The installed layout: started from a folder without the show's files, the capture reads them from the data
# folder it was built for. A mount namespace puts a damaged copy there without touching the system.
if unshare -rm true 2>/dev/null; then
  mount_point=$installed_data_dir
  while [ ! -d "$mount_point" ]; do mount_point=$(dirname "$mount_point"); done
  broken="$work/show-installed"
  cp -r "$show_dir" "$broken"
  break_file "$broken" missing pics/kolvo.zpk
  mkdir "$work/elsewhere"
  code=0
  (cd "$work/elsewhere" && unshare -rm bash -c 'mount -t tmpfs muzu "$1" && mkdir -p "$2" && cp -r "$3/." "$2/" &&
     exec "$4" --to 5 --out "$5"' - "$mount_point" "$installed_data_dir" "$broken" "$capture" "$earlier") \
    >"$work/out.txt" 2>"$work/err.txt" || code=$?
  [ "$code" -eq 6 ] || fail "installed layout: exit code $code, wanted 6: $(cat "$work/err.txt")"
  expect_nothing_written "installed layout" pics/kolvo.zpk
  grep -q "Looked in $installed_data_dir" "$work/err.txt" || fail "installed layout: $(cat "$work/err.txt")"
else
  echo "the installed layout is not tried: no mount namespace here"
fi
echo "ok"
