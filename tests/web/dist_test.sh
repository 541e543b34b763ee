#!/usr/bin/env bash
# ./web.sh from the checkout: the zip holds the page, its program, the licence and every file the show loads, the data the same
# bytes as the native build's; the folder's size is printed (the goal is under 2.5 MB).
# usage: dist_test.sh SOURCE_DIR NATIVE_BUILD_DIR WORK_DIR
set -euo pipefail
source_dir=$1 native=$2 work=$3
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$work/dist" "$work/unzipped"
mkdir -p "$work/unzipped"
started=$SECONDS
"$source_dir/web.sh" --native "$native" --web "$work/page" --out "$work/dist"
echo "web.sh took $((SECONDS - started)) s"

readonly show_files=(bigfont.lzw plonkk.xm pics/tunnel.zpk pics/muzu1_frame1.zpk pics/muzu1_frame2.zpk
                     pics/muzu2_frame1.zpk pics/muzu2_frame2.zpk pics/kolvo.zpk pics/logo.zpk pics/zpk.zpk pics/a.zpk)
readonly page_files=(index.html muzu.js muzu.wasm muzu-sound.js)
(cd "$work/unzipped" && cmake -E tar xf "$work/dist/muzu-web.zip")
unpacked="$work/unzipped/muzu-web"
expected=$(printf '%s\n' "${page_files[@]}" LICENSE "${show_files[@]}" | sort)
held=$(cd "$unpacked" && find . -type f | sed 's#^\./##' | sort)
[ "$held" = "$expected" ] || fail "the zip holds"$'\n'"$held"$'\n'"instead of"$'\n'"$expected"
for file in "${show_files[@]}"; do
  cmp -s "$native/show/$file" "$unpacked/$file" || fail "$file in the zip differs from the native build's"
done
for file in "${page_files[@]}" "${show_files[@]}"; do
  cmp -s "$unpacked/$file" "$work/dist/muzu-web/$file" || fail "$file in the zip differs from the folder's"
done
cmp -s "$source_dir/LICENSE" "$unpacked/LICENSE" || fail "the zip's LICENSE is not the project's"
# The page fetches the files the program was built to read: every data file, by its name in the folder.
for file in "${show_files[@]}"; do
  grep -qE "[\"']$file[\"']" "$unpacked/muzu.js" || fail "muzu.js does not fetch $file"
done
echo "dist/muzu-web: $(du -sb "$unpacked" | cut -f1) bytes ($(du -b "$unpacked/muzu.wasm" | cut -f1) of them muzu.wasm," \
     "$(du -b "$unpacked/muzu.js" | cut -f1) muzu.js)"
