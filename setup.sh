#!/usr/bin/env bash
# Installs what muzu needs from Debian's or Ubuntu's packages: "./setup.sh run" to build and run, "./setup.sh test" for the tests too.
set -euo pipefail

run_packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libopenmpt-dev libgl-dev libglu1-mesa-dev libosmesa6-dev
  libfreetype-dev fonts-dejavu-core libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xfonts-base
)
test_packages=(
  xvfb xdotool x11-utils imagemagick sox libsox-fmt-all
  libxmp-dev clang libclang-rt-14-dev ncompress ffmpeg apitrace
)

packages=("${run_packages[@]}")
case "${1:-run}" in
  run) ;;
  test) packages+=("${test_packages[@]}") ;;
  *) echo "usage: ./setup.sh [run|test]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
