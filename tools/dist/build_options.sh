# The options ./windows.sh and ./web.sh share (sourced): --native, one for the script's own build folder, --out.

# parse_build_options NAME ARGS...: reads --native DIR, --NAME DIR and --out DIR into $native, $NAME and $out
# (set beforehand to their defaults); -h or --help prints the script's usage and ends it, anything else ends it
# with the usage and code 2.
parse_build_options() {
  local own=$1
  shift
  while [ $# -gt 0 ]; do
    case "$1" in
      -h | --help) usage; exit 0 ;;
      --native | "--$own" | --out) [ $# -ge 2 ] || { usage >&2; exit 2; } ;;
      *) usage >&2; exit 2 ;;
    esac
    case "$1" in
      --native) native="$2" ;;
      --out) out="$2" ;;
      *) printf -v "$own" '%s' "$2" ;;
    esac
    shift 2
  done
}
