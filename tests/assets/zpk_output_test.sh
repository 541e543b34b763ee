#!/usr/bin/env bash
# What zpk leaves on disk: an output replaced whole or not at all, the system's reason when a write fails, the
# old file's permissions and links kept, and a picture stored top row first packed in the order the show reads.
# usage: zpk_output_test.sh ZPK PICTURES_DIR
set -uo pipefail
zpk=$1 pictures=$2
source "$(dirname "$0")/zpk_checks.sh"

# A write cut short (here by a file size limit of 64 KiB) leaves the old file as it was, and no temporary file.
head -c 1500000 /dev/urandom >"$work/noise.tga"
"$zpk" pack "$work/noise.tga" "$work/noise.zpk" >/dev/null 2>&1
for case in "pack $work/noise.tga logo.zpk $pictures/logo.tga" "unpack $work/noise.zpk logo.tga $work/noise.zpk"; do
  read -r command input output earlier <<<"$case"
  folder=$work/cut-$command
  mkdir "$folder"
  cp "$earlier" "$folder/$output"
  expect 1 "$command cut short" bash -c 'ulimit -f 64; trap "" XFSZ; exec "$@"' - "$zpk" "$command" "$input" "$folder/$output"
  contains "$work/err" "zpk: cannot write $folder/$output: File too large" "$command cut short: the reason"
  cmp -s "$earlier" "$folder/$output" || { echo "FAIL: $command cut short changed $output"; failures=$((failures + 1)); }
  [ "$(ls -A "$folder")" = "$output" ] || { echo "FAIL: $command cut short left $(ls -A "$folder")"; failures=$((failures + 1)); }
done

# Every failed write names its reason.
mkdir "$work/folder.zpk"
for case in "/dev/full:No space left on device" "$work/absent/logo.zpk:No such file or directory" \
            "$work/folder.zpk:Is a directory"; do
  IFS=: read -r output reason <<<"$case"
  expect 1 "pack to $output" "$zpk" pack "$pictures/a.tga" "$output"
  contains "$work/err" "zpk: cannot write $output: $reason" "pack to $output: the reason"
done

# The new file takes the old one's permissions; through a link, the file it names is replaced and the link stays.
cp "$pictures/logo.tga" "$work/private.zpk" && chmod 640 "$work/private.zpk"
ln -s private.zpk "$work/link.zpk"
expect 0 "pack through a link" "$zpk" pack "$pictures/a.tga" "$work/link.zpk"
[ -L "$work/link.zpk" ] && [ "$(stat -c %a "$work/private.zpk")" = 640 ] ||
  { echo "FAIL: pack through a link: $(ls -l "$work")"; failures=$((failures + 1)); }
expect 0 "check through the link" "$zpk" check "$work/private.zpk" 65580

# A picture stored top row first is packed bottom row first: the same picture as the show reads it. One packed as
# stored, by a packer that keeps the rows (here every byte a code of its own), fails the check.
header() {  # header WIDTH HEIGHT DESCRIPTOR: an 18-byte header of an uncompressed 32-bit TGA
  printf "\\x00\\x00\\x02\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x$(printf %02x "$1")\\x00\\x$(printf %02x "$2")\\x00\\x20\\x$3"
}
top=$(printf '\x01\x01\x01\xff\x02\x02\x02\xff') bottom=$(printf '\x03\x03\x03\xff\x04\x04\x04\xff')
{ header 2 2 28; printf '%s%s' "$top" "$bottom"; } >"$work/top-first.tga"
{ header 2 2 08; printf '%s%s' "$bottom" "$top"; } >"$work/bottom-first.tga"
expect 0 "pack of a top-first picture" "$zpk" pack "$work/top-first.tga" "$work/top-first.zpk"
contains "$work/err" "zpk: $work/top-first.tga is stored top row first; packed bottom row first, as the show reads it" \
  "top-first note"
expect 0 "check of the top-first picture packed" "$zpk" check "$work/top-first.zpk"
expect 0 "unpack of the top-first picture packed" "$zpk" unpack "$work/top-first.zpk" "$work/turned.tga"
cmp -s "$work/bottom-first.tga" "$work/turned.tga" || { echo "FAIL: the picture packed is not the bottom-first one";
  od -A d -t x1 "$work/turned.tga"; failures=$((failures + 1)); }
perl -e 'local $/; my @codes = (unpack("C*", <STDIN>), 4095, 0); my $bits = join "", map { sprintf "%012b", $_ } @codes;
         print pack "B*", $bits' <"$work/top-first.tga" >"$work/as-stored.zpk"
expect 1 "check of a top-first picture packed as stored" "$zpk" check "$work/as-stored.zpk"
contains "$work/out" "not a picture the show can use: it is stored top row first, so the show would draw it upside down" \
  "top-first check report"

finish "zpk output"
