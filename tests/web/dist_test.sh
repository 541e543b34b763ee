#!/usr/bin/env bash
# ./web.sh from the checkout: the zip holds the page, its program, the licence and every file the show loads, the data the same
# bytes as the native build's; the folder's size is printed (the goal is under 2.5 MB).
# usage: dist_test.sh SOURCE_DIR NATIVE_BUILD_DIR WORK_DIR
set -euo pipefail
source_dir=$1 native=$2 work=$3
source "$source_dir/tests/support/dist_checks.sh"

rm -rf "$work/dist"
run_build_script web.sh "$work/dist" --web "$work/page"

check_dist_zip "$source_dir" "$work/dist" muzu-web index.html muzu.js muzu.wasm muzu-sound.js
# The page fetches the files the program was built to read: every data file, by its name in the folder.
for file in "${show_files[@]}"; do
  grep -qE "[\"']$file[\"']" "$unpacked/muzu.js" || fail "muzu.js does not fetch $file"
done
echo "dist/muzu-web: $(du -sb "$unpacked" | cut -f1) bytes ($(du -b "$unpacked/muzu.wasm" | cut -f1) of them muzu.wasm," \
     "$(du -b "$unpacked/muzu.js" | cut -f1) muzu.js)"
