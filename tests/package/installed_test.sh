#!/usr/bin/env bash
# The package on a clean Debian 12, as a person installs it: apt-get brings only run-time packages (no compiler,
# no -dev); a user's login shell finds the programs; apt-get remove leaves nothing in /usr.
# Prints the package's size and its run-time dependencies.
# usage: installed_test.sh PACKAGE.deb   (as root, on a system to throw away: the fresh-machine check runs it)
set -euo pipefail
deb=$(realpath "$1")
export DEBIAN_FRONTEND=noninteractive
say() { printf '[installed] %s\n' "$*"; }
fail() { echo "FAIL: $*" >&2; exit 1; }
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
# SDL loads these for the window's GL context, so no library's own dependencies bring them.
for library in libgl1 libegl1; do
  dpkg-query -W -f='${Status}' "$library" 2>/dev/null | grep -q 'install ok installed' ||
    fail "the package did not bring $library, which the show's window needs for its GL context"
done
files=$(dpkg -L muzu)

# 2. A user's login shell (whose PATH holds /usr/games) finds the programs. Using them is Debian's own test of
# the installed package (debian/tests), which the fresh-machine check runs with autopkgtest.
useradd --create-home viewer
found=$(runuser -l viewer -c 'for program in muzu muzu-capture zpk; do command -v $program; done' | tr '\n' ' ')
[ "$found" = "/usr/games/muzu /usr/bin/muzu-capture /usr/bin/zpk " ] || fail "a login shell finds the programs at: $found"
say "a login shell finds muzu, muzu-capture and zpk"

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
