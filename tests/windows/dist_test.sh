#!/usr/bin/env bash
# ./windows.sh from the checkout: the zip holds muzu.exe, the licence and every file the show loads, the same bytes
# as the native build's; muzu.exe is a 64-bit Windows GUI program whose imports are only the system's own DLLs.
# usage: dist_test.sh SOURCE_DIR NATIVE_BUILD_DIR WORK_DIR
set -euo pipefail
source_dir=$1 native=$2 work=$3
source "$source_dir/tests/support/dist_checks.sh"

rm -rf "$work"
run_build_script windows.sh "$work/dist" --cross "$work/cross"

check_dist_zip "$source_dir" "$work/dist" muzu-win64 muzu.exe
cmp -s "$work/cross/show/muzu.exe" "$unpacked/muzu.exe" || fail "muzu.exe in the zip is not the one built"

exe="$unpacked/muzu.exe"
objdump=x86_64-w64-mingw32-objdump
headers=$("$objdump" -p "$exe")
grep -q "file format pei-x86-64" <<<"$headers" || fail "muzu.exe is not a 64-bit Windows program"
grep -Eq "^Subsystem[[:space:]]+0+2[[:space:]]" <<<"$headers" || fail "muzu.exe is not a GUI program"
# Linked statically: no MinGW runtime DLL (libstdc++, libgcc, libwinpthread), only the system's own.
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr '[:lower:]' '[:upper:]' | sort)
echo "muzu.exe imports:" $imports
readonly system_dlls=" KERNEL32.DLL USER32.DLL GDI32.DLL OPENGL32.DLL GLU32.DLL WINMM.DLL OLE32.DLL MSVCRT.DLL "
for dll in $imports; do
  case "$system_dlls" in *" $dll "*) continue ;; esac
  case "$dll" in API-MS-WIN-CRT-*.DLL) continue ;; esac
  fail "muzu.exe imports $dll, which is not a system DLL"
done
for dll in KERNEL32.DLL USER32.DLL GDI32.DLL OPENGL32.DLL GLU32.DLL WINMM.DLL OLE32.DLL; do
  grep -qx "$dll" <<<"$imports" || fail "muzu.exe does not import $dll"
done
echo "muzu.exe: $(stat -c %s "$exe") bytes"
