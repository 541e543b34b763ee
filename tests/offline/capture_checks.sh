# What the capture's tests share: a folder of their own in $work, the show's folder as the current folder, a
# run that checks the exit code, and checks of the files a capture writes. Sourced after setting capture and
# show_dir.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$show_dir"

fail() { echo "FAIL: $*" >&2; exit 1; }

run() {  # run EXPECTED_CODE ARGS...: the capture's exit code must be the show's
  local expected=$1; shift
  local code=0
  "$capture" "$@" >"$work/out.txt" 2>"$work/err.txt" || code=$?
  [ "$code" -eq "$expected" ] || { cat "$work/out.txt" "$work/err.txt" >&2; fail "exit code $code for $*, wanted $expected"; }
}

expect_wav_header_matches() {  # the header's sizes are those of the file, and the data is whole stereo frames
  local bytes header data
  bytes=$(stat -c %s "$1")
  header=$(od -A n -t u4 -j 4 -N 4 "$1" | tr -d ' ')
  data=$(od -A n -t u4 -j 40 -N 4 "$1" | tr -d ' ')
  [ "$header" -eq $((bytes - 8)) ] && [ "$data" -eq $((bytes - 44)) ] && [ $((data % 4)) -eq 0 ] ||
    fail "$1: $bytes bytes, header sizes $header, $data"
}

expect_sound_of() {  # expect_sound_of WAV FRAMES: the header is right and holds 882 stereo frames per frame
  local bytes
  bytes=$(stat -c %s "$1")
  [ "$bytes" -eq $((44 + $2 * 882 * 4)) ] || fail "$1 has $bytes bytes for $2 frames"
  expect_wav_header_matches "$1"
}

expect_sound_start() {  # expect_sound_start PART WHOLE FRAMES: PART's sound is the first FRAMES frames of WHOLE's
  expect_sound_of "$1" "$3"
  cmp -s <(tail -c +45 "$1") <(head -c $((44 + $3 * 882 * 4)) "$2" | tail -c +45) ||
    fail "$1 is not the start of $2's sound"
}

expect_whole_pngs() {  # every picture in DIR ends with its IEND chunk, and the summary counts exactly those
  local count=0 file said
  for file in "$1"/frame-*.png; do
    [ -f "$file" ] || continue
    [ "$(tail -c 12 "$file" | od -A n -t x1 | tr -d ' \n')" = "0000000049454e44ae426082" ] || fail "$file is cut short"
    count=$((count + 1))
  done
  said=$(sed -n 's/^  \([0-9]*\) pictures:.*/\1/p' "$work/out.txt")
  [ "${said:-0}" -eq "$count" ] || fail "the summary says ${said:-0} pictures, $count are whole"
}

fingerprint() {  # the names and contents of everything in a folder
  (cd "$1" && find . -type f -exec md5sum {} + | sort -k 2; find . | sort)
}

show_with_song() {  # show_with_song XM: a copy of the show's folder playing XM; prints its path
  local dir
  dir="$work/show-$(basename "$1" .xm)"
  mkdir -p "$dir"
  cp -r "$show_dir/pics" "$show_dir/bigfont.lzw" "$dir/"
  cp "$1" "$dir/plonkk.xm"
  echo "$dir"
}

frames_in_summary() {  # the number of frames the last run's summary reports
  sed -n 's/^muzu-capture: \([0-9]*\) frames.*/\1/p' "$work/out.txt"
}
