#!/usr/bin/env bash
# zpk's command line: help and options wherever they stand, usage errors, a pack/unpack round trip, checks that
# pass and fail, the size warning.
# usage: zpk_cli_test.sh ZPK PICTURES_DIR
set -uo pipefail
zpk=$1 pictures=$2
source "$(dirname "$0")/zpk_checks.sh"

# Help is help wherever it is asked for, and then nothing is written; only -- makes a name of it.
mkdir "$work/help"
for line in "--help" "-h" "help" "pack $pictures/a.tga --help" "unpack -h x.zpk x.tga" "check x.zpk --help"; do
  expect 0 "zpk $line" env -C "$work/help" "$zpk" $line
  contains "$work/out" "zpk pack IN.tga OUT" "help text of zpk $line"
done
[ -z "$(ls -A "$work/help")" ] || { echo "FAIL: asking for help wrote $(ls -A "$work/help")"; failures=$((failures + 1)); }
expect 2 "no command" "$zpk"
expect 2 "unknown command" "$zpk" squeeze a b
expect 2 "unknown option" "$zpk" pack -x.tga "$work/x.zpk"
contains "$work/err" "zpk: unknown option -x.tga (a name starting with '-' goes after --)" "unknown option message"
# After --, names may start with '-': here the input, the output and the unpacked picture.
cp "$pictures/a.tga" "$work/-a.tga"
(cd "$work" && "$zpk" pack -- -a.tga -a.zpk >out 2>err && "$zpk" unpack -- -a.zpk --help && "$zpk" check -- -a.zpk) ||
  { echo "FAIL: names starting with '-' after --"; cat "$work/err"; failures=$((failures + 1)); }
cmp -s "$pictures/a.tga" "$work/--help" || { echo "FAIL: -a.tga did not come back as --help"; failures=$((failures + 1)); }
expect 1 "missing input" "$zpk" pack "$work/absent.tga" "$work/x.zpk"
contains "$work/err" "cannot open $work/absent.tga" "missing input message"

expect 0 "pack" "$zpk" pack "$pictures/logo.tga" "$work/logo.zpk"
expect 0 "unpack" "$zpk" unpack "$work/logo.zpk" "$work/logo.tga"
cmp -s "$pictures/logo.tga" "$work/logo.tga" || { echo "FAIL: round trip differs"; failures=$((failures + 1)); }
expect 0 "check with the show's capacity" "$zpk" check "$work/logo.zpk" 262188
contains "$work/out" "a 512 x 128 picture of 32 bits" "check report"
expect 1 "check with too small a capacity" "$zpk" check "$work/logo.zpk" 262187

# Unpacking makes room as it goes: 20 MB of zeros is far beyond the first try.
head -c 20000000 /dev/zero >"$work/zeros.bin"
expect 0 "pack of a long run" "$zpk" pack "$work/zeros.bin" "$work/zeros.zpk"
expect 0 "unpack of a long run" "$zpk" unpack "$work/zeros.zpk" "$work/zeros.out"
cmp -s "$work/zeros.bin" "$work/zeros.out" || { echo "FAIL: long run differs"; failures=$((failures + 1)); }

head -c 1000 "$work/logo.zpk" >"$work/cut.zpk"
expect 1 "check of damaged data" "$zpk" check "$work/cut.zpk"
contains "$work/out" "the data ends before its end code" "damaged report"
expect 1 "unpack of damaged data" "$zpk" unpack "$work/cut.zpk" "$work/cut.tga"

head -c 1500000 /dev/urandom >"$work/noise.tga"
expect 0 "pack of a file too large for the show" "$zpk" pack "$work/noise.tga" "$work/noise.zpk"
contains "$work/err" "the show loads at most 1048575" "size warning"
contains "$work/err" "the show cannot use" "not-a-picture warning"
expect 1 "check of a file too large for the show" "$zpk" check "$work/noise.zpk"

# Anything but a regular file is refused by name, without waiting on a FIFO; no subcommand aborts.
mkfifo "$work/fifo"
mkdir "$work/folder"
for command in pack unpack check; do
  expect 1 "$command of a FIFO" timeout 60 "$zpk" $command "$work/fifo" "$work/out"
  contains "$work/err" "$work/fifo: it is a FIFO, not a regular file" "$command FIFO message"
  expect 1 "$command of a folder" "$zpk" $command "$work/folder" "$work/out"
  contains "$work/err" "$work/folder: it is a folder, not a regular file" "$command folder message"
done

# 2 GiB (sparse): refused from its size before anything is read or narrowed.
truncate -s 2147483648 "$work/big.zpk"
for command in pack unpack check; do
  expect 1 "$command of 2 GiB" "$zpk" $command "$work/big.zpk" "$work/big.out"
  contains "$work/err" "zpk reads files of at most 2147483646 bytes" "$command 2 GiB message"
done
rm -f "$work/big.zpk"

# Pictures the show refuses fail the check as they fail the show: no pixels, run-length packed, or fewer
# pixels than the show uploads for a file of that name.
header() {  # header TYPE WIDTH HEIGHT: an 18-byte TGA header of 32 bits
  local hex="\\x00\\x00\\x$(printf %02x "$1")\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00"
  hex+="\\x$(printf %02x $(($2 & 255)))\\x$(printf %02x $(($2 >> 8)))"
  hex+="\\x$(printf %02x $(($3 & 255)))\\x$(printf %02x $(($3 >> 8)))\\x20\\x08"
  printf "$hex"
}
header 2 0 0 >"$work/empty.tga"
{ header 10 1 1; printf '\x01\x02\x03\x04'; } >"$work/rle.tga"
{ header 2 64 64; head -c 16384 /dev/zero; } >"$work/small.tga"
mkdir -p "$work/pics"
for picture in empty:empty.zpk:"it holds fewer pixels than its texture needs" \
               rle:rle.zpk:"it is not an uncompressed true-colour picture" \
               small:pics/logo.zpk:"it holds fewer pixels than its texture needs"; do
  IFS=: read -r name packed fault <<<"$picture"
  expect 0 "pack of $name" "$zpk" pack "$work/$name.tga" "$work/$packed"
  contains "$work/err" "the show cannot use $work/$name.tga: $fault" "$name pack warning"
  expect 1 "check of $name" "$zpk" check "$work/$packed"
  contains "$work/out" "not a picture the show can use: $fault" "$name check report"
done
# The show's own file name brings its room: the small logo fits, a picture too large for it does not.
expect 0 "pack of a large logo" "$zpk" pack "$pictures/muzu1_frame1.tga" "$work/pics/logo.zpk"
expect 1 "check of a large logo" "$zpk" check "$work/pics/logo.zpk"
contains "$work/out" "cannot be unpacked: it unpacks to more than its output capacity" "room of the logo"

finish "zpk command line"
