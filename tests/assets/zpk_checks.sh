# What zpk's tests share: a folder of their own in $work, a count of failures, and the two checks. Sourced.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
expect() {  # expect STATUS DESCRIPTION COMMAND...: runs the command, checks its exit status
  local want=$1 what=$2; shift 2
  "$@" >"$work/out" 2>"$work/err"
  local got=$?
  if [ "$got" -ne "$want" ]; then
    echo "FAIL: $what: exit status $got, expected $want"; cat "$work/out" "$work/err"; failures=$((failures + 1))
  fi
}
contains() {  # contains FILE TEXT DESCRIPTION
  grep -qF -- "$2" "$1" || { echo "FAIL: $3: no '$2' in:"; cat "$1"; failures=$((failures + 1)); }
}
finish() {  # finish NAME: reports and exits with the result
  [ "$failures" -eq 0 ] && echo "$1: all passed"
  exit $((failures > 0))
}
