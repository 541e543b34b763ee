#!/usr/bin/env bash
# ./setup.sh while another program holds dpkg's lock: it says it will wait, apt says who holds the lock, and once
# the lock is free the packages are installed and setup.sh ends with 0. apt works on a package system of the
# test's own (its lists, cache and dpkg database in a temporary folder, a local repository of empty packages
# named as the show's build packages, and a dpkg that does nothing), so the machine's own lock is never taken.
# usage: lock_test.sh SOURCE_DIR   (as root, as setup.sh runs apt-get itself then; exit 77 skipped otherwise)
set -euo pipefail
source_dir=$1
[ "$(id -u)" -eq 0 ] || { echo "SKIPPED: setup.sh calls apt-get through sudo when not root"; exit 77; }
work=$(mktemp -d)
holder=""
trap '[ -z "$holder" ] || kill "$holder" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; sed 's/^/  setup.sh: /' "$work/setup.log" >&2 2>/dev/null || true; exit 1; }

# The packages of "./setup.sh run", each an empty package in a local repository.
packages=$(sed -n '/^run_packages=(/,/^)/p' "$source_dir/setup.sh" | sed -e '1d' -e '$d' -e 's/#.*//' | xargs)
mkdir -p "$work/probe/DEBIAN" "$work/repo"
printf 'Package: muzu-lock-probe\nVersion: 1.0\nArchitecture: all\nMaintainer: muzu <muzu@localhost>\nDescription: probe\n' \
  >"$work/probe/DEBIAN/control"
dpkg-deb --build "$work/probe" "$work/repo/probe.deb" >/dev/null
size=$(stat -c %s "$work/repo/probe.deb") sum=$(sha256sum "$work/repo/probe.deb" | cut -d' ' -f1)
for package in $packages; do
  printf 'Package: %s\nVersion: 1.0\nArchitecture: all\nFilename: ./probe.deb\nSize: %s\nSHA256: %s\nDescription: probe\n\n' \
    "$package" "$size" "$sum"
done >"$work/repo/Packages"

mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/etc/apt.conf.d" "$work/etc/preferences.d" \
         "$work/etc/sources.list.d" "$work/admin/updates" "$work/admin/info"
touch "$work/admin/status"
echo "deb [trusted=yes] file:$work/repo ./" >"$work/etc/sources.list"
cat >"$work/apt.conf" <<CONF
Dir::State::Lists "$work/lists";
Dir::State::status "$work/admin/status";
Dir::Cache "$work/cache";
Dir::Etc "$work/etc";
Dir::Etc::SourceList "$work/etc/sources.list";
Dir::Etc::SourceParts "$work/etc/sources.list.d";
Dir::Etc::Parts "$work/etc/apt.conf.d";
Dir::Etc::Preferences "$work/etc/preferences";
Dir::Etc::PreferencesParts "$work/etc/preferences.d";
Dir::Bin::dpkg "/bin/true";
APT::Sandbox::User "root";
CONF
export APT_CONFIG=$work/apt.conf DPKG_ADMINDIR=$work/admin

# Another program holds dpkg's locks (as apt and dpkg take them) until the test lets go.
python3 -c '
import fcntl, sys, time
locks = [open(path, "a") for path in sys.argv[1:3]]
for lock in locks: fcntl.lockf(lock, fcntl.LOCK_EX)
open(sys.argv[3], "w").close()
time.sleep(600)' "$work/admin/lock-frontend" "$work/admin/lock" "$work/held" &
holder=$!
for _ in $(seq 100); do [ -e "$work/held" ] && break; sleep 0.1; done
[ -e "$work/held" ] || fail "the lock holder did not start"

"$source_dir/setup.sh" run >"$work/setup.log" 2>&1 &
setup=$!
# setup.sh either waits, which apt says, or ends while the lock is held, which is the fault (however long it
# takes to get there: ctest's time limit is the only one).
waited=""
while kill -0 "$setup" 2>/dev/null; do
  if grep -q 'Waiting for cache lock' "$work/setup.log"; then waited=yes; break; fi
  sleep 0.1
done
[ -n "$waited" ] || { wait "$setup" && status=0 || status=$?; fail "setup.sh did not wait for the lock (exit $status)"; }
grep -q 'this waits up to' "$work/setup.log" || fail "setup.sh did not say that it waits for the lock"
grep -q "held by process $holder" "$work/setup.log" || fail "apt did not name the process that holds the lock"
kill "$holder"
wait "$holder" 2>/dev/null || true
holder=""
status=0
wait "$setup" || status=$?
[ "$status" = 0 ] || fail "setup.sh ended with $status after the lock was let go"
echo "ok: setup.sh waited for the lock, named its holder and installed once it was free"
