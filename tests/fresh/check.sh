#!/usr/bin/env bash
# The fresh-machine check: the README's commands, as root, on a clean minimal Debian 12 made by debootstrap.
# ./run.sh without a display must install, build the show's folder and exit 1 saying there is no display;
# ./test.sh must then pass, and ./package.sh must build a package lintian passes. That package is then installed
# and removed on a second clean system (tests/package/installed_test.sh), and Debian's own test of the installed
# package (debian/tests) runs with autopkgtest on a third. The base system is kept in
# MUZU_FRESH_CACHE (default /var/cache/muzu-fresh) and each system is an overlay of it, so every check starts
# from the same clean system.
# usage: tests/fresh/check.sh   (needs root; exit 0 passed, 1 failed, 77 skipped)
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
cache=${MUZU_FRESH_CACHE:-/var/cache/muzu-fresh}
base=$cache/bookworm-minbase
# Time limits in seconds, each with room for a busy machine.
debootstrap_limit=1200 run_limit=1200 test_limit=2700 package_limit=1800 installed_limit=900 autopkgtest_limit=900

say() { printf '[fresh-check %s] %s\n' "$(date -u +%H:%M:%S)" "$*"; }
skip() { say "SKIPPED: $*"; exit 77; }
fail() { say "FAILED: $*"; exit 1; }

[ -z "${MUZU_FRESH_ROOT:-}" ] || skip "already inside a fresh root"
[ "$(id -u)" -eq 0 ] || skip "needs root (debootstrap, mounts and chroot); run it as root to check a fresh machine"

# Every mount lives in a private mount namespace: none is seen outside and none outlives the check.
if [ -z "${MUZU_FRESH_NAMESPACE:-}" ]; then
  MUZU_FRESH_NAMESPACE=1 exec unshare --mount --propagation private -- "$0" "$@"
fi

mkdir -p "$cache"
exec 9>"$cache/lock"
flock -n 9 || { say "waiting for another fresh-machine check to finish"; flock 9; }

# The Debian mirror this machine installs from, for a suite ("bookworm" or "bookworm-security").
mirror_for() {
  local suite=$1 file
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    awk -v suite="$suite" '$1 == "deb" { uri = ""; options = 0
      for (i = 2; i <= NF; i++) {
        if ($i ~ /^\[/) options = 1
        if (options) { if ($i ~ /\]$/) options = 0; continue }
        if (uri == "") uri = $i; else { if ($i == suite) print uri; break } } }' "$file"
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    awk -v suite="$suite" 'BEGIN { RS = ""; FS = "\n" } {
      uris = ""; found = 0; deb = 0
      for (i = 1; i <= NF; i++) {
        if ($i ~ /^URIs:/) { uris = $i; sub(/^URIs:[ \t]*/, "", uris) }
        if ($i ~ /^Types:/ && $i ~ /[ \t]deb([ \t]|$)/) deb = 1
        if ($i ~ /^Suites:/) { n = split($i, s, /[ \t]+/); for (j = 2; j <= n; j++) if (s[j] == suite) found = 1 }
        if ($i ~ /^Enabled:[ \t]*no/) deb = 0
      }
      if (deb && found) { split(uris, u, /[ \t]+/); print u[1] } }' "$file"
  done
}

mirror=$(mirror_for bookworm | head -n 1)
security=$(mirror_for bookworm-security | head -n 1)
[ -n "$mirror" ] || fail "no Debian 12 (bookworm) mirror in this machine's apt sources (/etc/apt/sources.list*)"

# Runs one step with a time limit, its output in LOG and a progress line every minute; sets step_status.
step() {
  local name=$1 limit=$2 log=$3 started=$SECONDS status=0 beat=0; shift 3
  say "$name: started (limit $((limit / 60)) min, log $log)"
  timeout --kill-after=30 "$limit" "$@" >"$log" 2>&1 &
  local pid=$!
  while kill -0 "$pid" 2>/dev/null; do
    sleep 5
    if [ $((SECONDS - started)) -ge $((beat + 60)) ]; then
      beat=$((SECONDS - started))
      say "$name: $((beat / 60)) min: $(tail -n 1 "$log" | cut -c1-150)"
    fi
  done
  wait "$pid" || status=$?
  say "$name: exit status $status after $((SECONDS - started)) s"
  step_status=$status
  if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then step_status=timeout; fi
}
show_log_end() {  # show_log_end LOG: the lines that say what went wrong, then the last lines
  local errors
  errors=$(grep -E '^(CMake Error|E: |[a-z-]+: cannot |.*(not found|No such file|Could NOT find))' "$1" | head -n 10 || true)
  [ -z "$errors" ] || { say "errors in $1:"; printf '%s\n' "$errors" | sed 's/^/    ! /'; }
  say "the last lines of $1:"
  tail -n 40 "$1" | cut -c1-300 | sed 's/^/    | /'
}

# The base system, made once.
if [ ! -x "$base/bin/bash" ]; then
  command -v debootstrap >/dev/null || {
    say "installing debootstrap on this machine"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends debootstrap >/dev/null
  }
  rm -rf "$base.partial"
  step "debootstrap (a minimal Debian 12 from $mirror)" "$debootstrap_limit" "$cache/debootstrap.log" \
    debootstrap --variant=minbase bookworm "$base.partial" "$mirror"
  if [ "$step_status" != 0 ]; then show_log_end "$cache/debootstrap.log"; fail "debootstrap: $step_status"; fi
  mv "$base.partial" "$base"
fi

# This check's clean systems: overlays over the base, thrown away at the end. The first builds and tests, the
# second installs and removes the package, the third runs its autopkgtest.
rm -rf "$cache"/run.* "$cache/failed-logs"   # left by an earlier check; the lock says none is running
work=$(mktemp -d "$cache/run.XXXXXX")
root=$work/root installed_root=$work/installed-root autopkgtest_root=$work/autopkgtest-root
mkdir -p "$cache/debs"
logs=$work/logs
mkdir -p "$logs"
cleanup() {
  local status=$? pid system
  set +e
  for system in "$root" "$installed_root" "$autopkgtest_root"; do
    # Whatever still runs inside (a step killed by its time limit may leave children) holds the mounts.
    for pid in /proc/[0-9]*; do
      [ "$(readlink "$pid/root" 2>/dev/null)" = "$system" ] && kill -KILL "${pid#/proc/}" 2>/dev/null
    done
    if mountpoint -q "$system"; then
      umount --recursive "$system" 2>/dev/null || umount --recursive --lazy "$system"
    fi
  done
  if [ "$status" -ne 0 ] && [ -d "$logs" ]; then
    mkdir -p "$cache/failed-logs" && cp "$logs"/* "$cache/failed-logs/" 2>/dev/null
    say "logs kept in $cache/failed-logs"
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'say "interrupted"; exit 130' INT TERM

# The certificates Node is told to add here, or else those added to this machine's store: none on a plain machine.
host_ca=""
if [ -n "${NODE_EXTRA_CA_CERTS:-}" ] && [ -r "$NODE_EXTRA_CA_CERTS" ]; then
  host_ca=$NODE_EXTRA_CA_CERTS
elif compgen -G "/usr/local/share/ca-certificates/*.crt" >/dev/null; then
  host_ca=$work/host-ca.crt
  cat /usr/local/share/ca-certificates/*.crt >"$host_ca"
fi

# clean_system DIR: a clean system at DIR, an overlay of the base with this machine's mirror as its source.
clean_system() {
  local system=$1
  mkdir -p "$system" "$system.upper" "$system.overlay-work"
  mount -t overlay overlay -o "lowerdir=$base,upperdir=$system.upper,workdir=$system.overlay-work" "$system"
  mount -t proc proc "$system/proc"
  mount -t sysfs sysfs "$system/sys"
  mount --rbind /dev "$system/dev"
  # Downloaded packages are kept between checks; installing them is still done afresh each time.
  mount --bind "$cache/debs" "$system/var/cache/apt/archives"
  cp -L /etc/resolv.conf "$system/etc/resolv.conf"
  # The certificate authorities this machine adds to reach the network (a proxy's own, for example), for npm in
  # the tests: the clean system has only Debian's, and Node reads neither without being told.
  if [ -n "$host_ca" ]; then mkdir -p "$system/etc/ssl" && cat "$host_ca" >"$system/etc/ssl/muzu-host-ca.crt"; fi
  {
    echo "deb $mirror bookworm main"
    echo "deb $mirror bookworm-updates main"
    [ -z "$security" ] || echo "deb $security bookworm-security main"
  } >"$system/etc/apt/sources.list"
}
clean_system "$root"

# copy_checkout DIR: the checkout as it is here (committed or not), without build folders or other ignored files.
copy_checkout() {
  mkdir -p "$1"
  if git -c safe.directory="*" -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git -c safe.directory="*" -C "$source_dir" ls-files -z --cached --others --exclude-standard |
      tar -C "$source_dir" --null --files-from=- --ignore-failed-read -cf - 2>/dev/null | tar -C "$1" -xf -
  else
    tar -C "$source_dir" --exclude='./build*' -cf - . | tar -C "$1" -xf -
  fi
}
say "copying $source_dir into the fresh root"
copy_checkout "$root/root/muzu"

# Runs a command line as root in a clean system (chroot DIR "${clean_shell[@]}" LINE), with no display.
clean_shell=(/usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb MUZU_FRESH_ROOT=1
             PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
             ${host_ca:+NODE_EXTRA_CA_CERTS=/etc/ssl/muzu-host-ca.crt} bash -c)
inside=(chroot "$root" "${clean_shell[@]}")

# 1. ./run.sh with no display: everything the show's build needs, the show's folder, then the display error.
step "./run.sh" "$run_limit" "$logs/run.log" "${inside[@]}" "cd /root/muzu && ./run.sh"
run_status=$step_status
show=$root/root/muzu/build/show
absent=()
for file in muzu muzu-capture plonkk.xm bigfont.lzw pics/tunnel.zpk pics/muzu1_frame1.zpk pics/muzu1_frame2.zpk \
            pics/muzu2_frame1.zpk pics/muzu2_frame2.zpk pics/kolvo.zpk pics/logo.zpk pics/zpk.zpk pics/a.zpk; do
  [ -s "$show/$file" ] || absent+=("build/show/$file")
done
if [ ${#absent[@]} -gt 0 ]; then
  show_log_end "$logs/run.log"
  fail "./run.sh (exit status $run_status) did not build the show's folder: missing ${absent[*]}"
fi
if [ "$run_status" != 1 ] || ! grep -q 'cannot open the display' "$logs/run.log"; then
  show_log_end "$logs/run.log"
  fail "./run.sh without a display: exit status $run_status, expected 1 with 'cannot open the display'"
fi
# Entries a search for a test-only package leaves in the cache.
test_lookups=$(grep -E '^(GTest_DIR|GTEST_|GMOCK_|benchmark_DIR|XMP_|XPROBE_|MUZU_CLANGXX)' \
  "$root/root/muzu/build/CMakeCache.txt" | head -n 3 | tr '\n' ' ' || true)
[ -z "$test_lookups" ] || fail "./run.sh's configure looked for test packages: $test_lookups"
say "./run.sh: the show's folder is built and the show says there is no display (exit status 1)"

# 2. ./test.sh in the same checkout: the test packages on top, every test.
step "./test.sh" "$test_limit" "$logs/test.log" "${inside[@]}" "cd /root/muzu && ./test.sh"
if [ "$step_status" != 0 ]; then
  grep -A 30 'tests FAILED' "$logs/test.log" | sed 's/^/    | /' || true
  show_log_end "$logs/test.log"
  fail "./test.sh: $step_status"
fi
say "$(grep -E 'tests passed' "$logs/test.log" | tail -n 1)"

# 3. ./package.sh in the same checkout: the package's tools on top, the package built from a clean copy, lintian.
step "./package.sh" "$package_limit" "$logs/package.log" "${inside[@]}" "cd /root/muzu && ./package.sh"
packages=("$root"/root/muzu/dist/muzu_*_amd64.deb)
if [ "$step_status" != 0 ] || [ ! -f "${packages[0]}" ]; then
  show_log_end "$logs/package.log"
  fail "./package.sh (exit status $step_status) did not leave a package lintian passes in dist/"
fi
say "./package.sh: $(grep -E '^Written: ' "$logs/package.log" | tail -n 1)"

# 4. The package on a second clean system: installed with apt-get, found by a login shell, removed.
clean_system "$installed_root"
mkdir -p "$installed_root/root/check/tests"
cp "${packages[0]}" "$installed_root/root/check/"
cp -r "$source_dir/tests/package" "$installed_root/root/check/tests/"
step "the package installed" "$installed_limit" "$logs/installed.log" chroot "$installed_root" "${clean_shell[@]}" \
  "cd /root/check && tests/package/installed_test.sh ${packages[0]##*/}"
if [ "$step_status" != 0 ]; then
  show_log_end "$logs/installed.log"
  fail "the package installed on a clean system: $step_status"
fi
grep '^\[installed\]' "$logs/installed.log" | sed 's/^/    /'

# 5. Debian's own test of the installed package on a third clean system: autopkgtest installs the package and what
# the test needs there, and runs debian/tests from the checkout (the show, a capture, the pictures under xvfb-run).
clean_system "$autopkgtest_root"
mkdir -p "$autopkgtest_root/root/check"
cp "${packages[0]}" "$autopkgtest_root/root/check/"
copy_checkout "$autopkgtest_root/root/check/muzu"
step "autopkgtest" "$autopkgtest_limit" "$logs/autopkgtest.log" chroot "$autopkgtest_root" "${clean_shell[@]}" \
  "apt-get update -q && DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends autopkgtest &&
   cd /root/check && autopkgtest ${packages[0]##*/} muzu/ -- null"
if [ "$step_status" != 0 ]; then
  show_log_end "$logs/autopkgtest.log"
  fail "autopkgtest of the package on a clean system: $step_status"
fi
grep '^\[installed\]' "$logs/autopkgtest.log" | sed 's/^/    /'
say "PASSED: ./run.sh, ./test.sh and ./package.sh work on a fresh Debian 12, the package installs and removes on another, and its autopkgtest passes on a third"
