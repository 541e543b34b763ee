#!/usr/bin/env bash
# An installation into an empty prefix holds exactly the package's files in the GNU layout, the programs
# executable, and the menu entry's program and icon and the metainfo's menu entry among them.
# usage: install_layout_test.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
expected="bin/muzu-capture
bin/zpk
games/muzu
share/applications/muzu.desktop
share/games/muzu/bigfont.lzw
share/games/muzu/pics/a.zpk
share/games/muzu/pics/kolvo.zpk
share/games/muzu/pics/logo.zpk
share/games/muzu/pics/muzu1_frame1.zpk
share/games/muzu/pics/muzu1_frame2.zpk
share/games/muzu/pics/muzu2_frame1.zpk
share/games/muzu/pics/muzu2_frame2.zpk
share/games/muzu/pics/tunnel.zpk
share/games/muzu/pics/zpk.zpk
share/games/muzu/plonkk.xm
share/icons/hicolor/256x256/apps/muzu.png
share/man/man1/muzu-capture.1
share/man/man1/zpk.1
share/man/man6/muzu.6
share/metainfo/org.example.muzu.metainfo.xml"
installed=$(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$installed" = "$expected" ] || fail "the installation differs from the layout:
$(diff <(echo "$expected") <(echo "$installed") || true)"

for program in games/muzu bin/muzu-capture bin/zpk; do
  [ -x "$prefix/$program" ] || fail "$program is not executable"
done
# The menu starts the show by its name on the path and shows the icon of that name.
entry=$prefix/share/applications/muzu.desktop
[ "$(sed -n 's/^Exec=//p' "$entry")" = muzu ] || fail "the menu entry does not start muzu: $(grep ^Exec= "$entry")"
icon=$(sed -n 's/^Icon=//p' "$entry")
[ -f "$prefix/share/icons/hicolor/256x256/apps/$icon.png" ] || fail "no icon $icon.png in the hicolor theme"
# A PNG's signature, then its header's width and height, big-endian.
header=$(od -An -tx1 -N24 "$prefix/share/icons/hicolor/256x256/apps/$icon.png" | tr -d ' \n')
[ "${header:0:16}" = 89504e470d0a1a0a ] && [ "${header:32:16}" = 0000010000000100 ] ||
  fail "the icon is not a 256 by 256 PNG (its first bytes: $header)"
grep -q '<launchable type="desktop-id">muzu.desktop</launchable>' "$prefix/share/metainfo/org.example.muzu.metainfo.xml" ||
  fail "the metainfo does not launch muzu.desktop"
echo "ok: the installation's $(echo "$installed" | wc -l) files are in place"
