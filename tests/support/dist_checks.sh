# What the Windows and web dist tests share (sourced): running the build script, and the checks of the zip it
# writes, what it holds and that its files are the ones built. Needs $source_dir, the checkout, and $native, the
# native build folder whose tools make the data.

fail() { echo "FAIL: $*" >&2; exit 1; }

# run_build_script SCRIPT OUT ARGS...: ./SCRIPT of the checkout with the native build's data, writing into OUT,
# and how long it took.
run_build_script() {
  local script=$1 out=$2 started=$SECONDS
  shift 2
  "$source_dir/$script" --native "$native" "$@" --out "$out"
  echo "$script took $((SECONDS - started)) s"
}

# What the show reads from its folder.
readonly show_files=(bigfont.lzw plonkk.xm pics/tunnel.zpk pics/muzu1_frame1.zpk pics/muzu1_frame2.zpk
                     pics/muzu2_frame1.zpk pics/muzu2_frame2.zpk pics/kolvo.zpk pics/logo.zpk pics/zpk.zpk pics/a.zpk)

# check_dist_zip SOURCE_DIR OUT NAME PROGRAM_FILE...: OUT/NAME.zip, unpacked into OUT/unzipped (its folder is then
# $unpacked), holds exactly the program's files, the licence and the show's files; the data files are the native
# build's bytes, every file is the folder OUT/NAME's, and the licence is the project's.
check_dist_zip() {
  local source_dir=$1 out=$2 name=$3
  shift 3
  local program_files=("$@") expected held file
  rm -rf "$out/unzipped"
  mkdir -p "$out/unzipped"
  (cd "$out/unzipped" && cmake -E tar xf "$out/$name.zip")
  unpacked="$out/unzipped/$name"
  expected=$(printf '%s\n' "${program_files[@]}" LICENSE "${show_files[@]}" | sort)
  held=$(cd "$unpacked" && find . -type f | sed 's#^\./##' | sort)
  [ "$held" = "$expected" ] || fail "the zip holds"$'\n'"$held"$'\n'"instead of"$'\n'"$expected"
  for file in "${show_files[@]}"; do
    cmp -s "$native/show/$file" "$unpacked/$file" || fail "$file in the zip differs from the native build's"
  done
  for file in "${program_files[@]}" "${show_files[@]}"; do
    cmp -s "$unpacked/$file" "$out/$name/$file" || fail "$file in the zip differs from the folder's"
  done
  cmp -s "$source_dir/LICENSE" "$unpacked/LICENSE" || fail "the zip's LICENSE is not the project's"
}
