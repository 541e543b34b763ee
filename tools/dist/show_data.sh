# What ./windows.sh and ./web.sh share (sourced): their options (--native, one for the script's own build folder,
# --out), the show's data made by a native build's tools, copied into a folder beside the program, and the folder
# zipped next to it.

# parse_build_options NAME HELP OUTPUT ARGS...: reads --native DIR, --NAME DIR and --out DIR into $native, $NAME
# and $out, whose values beforehand are the defaults the usage names; HELP says what the folder of --NAME is, and
# OUTPUT is the name of the folder and zip written. -h or --help prints the usage and ends the script; anything
# else ends it with the usage and code 2.
parse_build_options() {
  local own=$1 help=$2 output=$3
  shift 3
  local usage
  usage=$(
    echo "usage: ./$(basename "$0") [--native BUILD_DIR] [--$own BUILD_DIR] [--out DIR]"
    echo "  --native  a native build folder to make the data with (default ${native#"$root/"}; one already built,"
    echo "            such as ./test.sh's build, saves the time of building the tools again)"
    printf '  %-8s  %s (default %s)\n' "--$own" "$help" "${!own#"$root/"}"
    echo "  --out     where $output/ and $output.zip are written (default ${out#"$root/"})"
  )
  while [ $# -gt 0 ]; do
    case "$1" in
      -h | --help) echo "$usage"; exit 0 ;;
      --native | "--$own" | --out) [ $# -ge 2 ] || { echo "$usage" >&2; exit 2; } ;;
      *) echo "$usage" >&2; exit 2 ;;
    esac
    case "$1" in
      --native) native="$2" ;;
      --out) out="$2" ;;
      *) printf -v "$own" '%s' "$2" ;;
    esac
    shift 2
  done
}

# start_build NAME HELP OUTPUT ARGS...: the script's options (parse_build_options), then the packages ./setup.sh
# installs for it (the script's name without .sh) and the show's data from the native build.
start_build() {
  parse_build_options "$@"
  "$root/setup.sh" "$(basename "$0" .sh)"
  build_show_data "$native"
}

# build_show_data NATIVE_DIR: the native tools draw and pack the pictures and compose the song. A folder of their
# own keeps the options of ./run.sh's and ./test.sh's build as they are; one already built saves the time.
build_show_data() {
  if [ ! -f "$1/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$1" -G Ninja -DMUZU_TESTS=OFF
  fi
  nice cmake --build "$1" --target muzu_pictures muzu_song
}

# copy_show_data NATIVE_DIR DIST_DIR: every file the show reads from its folder, and the licence they are under.
copy_show_data() {
  mkdir -p "$2/pics"
  cp "$root/LICENSE" "$2/"
  cp "$1/show/bigfont.lzw" "$1/show/plonkk.xm" "$2/"
  cp "$1/show/pics/"*.zpk "$2/pics/"
}

# zip_folder OUT NAME: OUT/NAME.zip, holding the folder OUT/NAME.
zip_folder() {
  rm -f "$1/$2.zip"
  (cd "$1" && cmake -E tar cf "$2.zip" --format=zip "$2")
}
