#!/usr/bin/env bash
# Every place that shows muzu's version shows CMake's: the changelog's first entry, the metainfo's release, the
# manual pages, the programs' --version, the Windows program's version resource and the web page's footer.
# usage: version_test.sh VERSION KIND:FILE...   (KIND: changelog, metainfo, man, program, exe or page)
set -euo pipefail
expected=$1
shift
wrong=0

# shown KIND FILE: the version FILE shows, or nothing.
shown() {
  case "$1" in
    changelog) sed -n '1s/^muzu (\([^)]*\)).*/\1/p' "$2" ;;
    metainfo) sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$2" | head -n 1 ;;
    man) sed -n '1s/^\.TH .* "muzu \([^"]*\)" .*/\1/p' "$2" ;;
    program) "$2" --version | sed -n "1s/^$(basename "$2") \([^ ]*\)\$/\1/p" ;;
    # The resource's strings are UTF-16: each name, then its value.
    exe) strings -el "$2" | sed -n '/^ProductVersion$/{n;p}' | head -n 1
         strings -el "$2" | sed -n '/^FileVersion$/{n;p}' | head -n 1 ;;
    page) sed -n 's/.*<footer id="version">muzu \([^ ]*\) .*/\1/p' "$2" ;;
    *) echo "unknown kind $1" >&2; exit 2 ;;
  esac
}

for place in "$@"; do
  kind=${place%%:*} file=${place#*:}
  [ -e "$file" ] || { echo "FAIL: $kind: no $file"; wrong=1; continue; }
  versions=$(shown "$kind" "$file" 2>&1 || true)
  if [ -z "$versions" ]; then
    echo "FAIL: $kind $file shows no version"
    wrong=1
  elif [ "$(printf '%s\n' "$versions" | sort -u)" != "$expected" ]; then
    echo "FAIL: $kind $file shows $(echo $versions), not $expected"
    wrong=1
  else
    echo "ok: $kind $file shows $expected"
  fi
done
exit $wrong
