#!/usr/bin/env bash
# artgen with a font it cannot load: it fails before drawing and names exactly the file that failed.
# usage: font_error_test.sh ARTGEN GOOD_FONT
set -uo pipefail
artgen=$1 good=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
missing=$work/absent.ttf
failures=0

# Each case: the font arguments, then the file the message must name and one it must not name ("-" for none).
while IFS='|' read -r fonts named unnamed; do
  # shellcheck disable=SC2086  # the fonts are separate arguments
  "$artgen" "$work" $fonts >"$work/out" 2>"$work/err"
  status=$?
  if [ "$status" -ne 1 ]; then
    echo "FAIL [$fonts]: exit status $status, expected 1"; cat "$work/err"; failures=$((failures + 1))
  fi
  if [ "$(grep -cF "cannot load the font $named" "$work/err")" -ne 1 ]; then
    echo "FAIL [$fonts]: $named is not named once in:"; cat "$work/err"; failures=$((failures + 1))
  fi
  if [ "$unnamed" != - ] && grep -qF "$unnamed" "$work/err"; then
    echo "FAIL [$fonts]: names $unnamed, which loads:"; cat "$work/err"; failures=$((failures + 1))
  fi
  if compgen -G "$work/*.tga" >/dev/null; then
    echo "FAIL [$fonts]: pictures drawn despite the font"; failures=$((failures + 1))
  fi
done <<CASES
$good $missing|$missing|$good
$missing $good|$missing|$good
$missing|$missing|-
CASES

[ "$failures" -eq 0 ] && echo "artgen font errors: all cases pass"
exit $((failures > 0))
