#!/usr/bin/env bash
# Installs what muzu needs from Debian's or Ubuntu's packages: "./setup.sh run" to build and run, "./setup.sh test" for the
# tests too, "./setup.sh windows" for the Windows build.
set -euo pipefail

# The show's build (the show, muzu-capture and the tools that make their data) and the show itself.
run_packages=(
  build-essential cmake ninja-build pkg-config                # compilers and the build
  libsdl2-dev libx11-dev libgl-dev libglu1-mesa-dev          # the show: window, input, sound output, GL
  libopenmpt-dev                                              # the module player of the show and muzu-capture
  libosmesa6-dev libpng-dev                                   # muzu-capture: off-screen GL, PNG frames
  libfreetype-dev fonts-dejavu-core fonts-dejavu-extra        # artgen: the lettering of the pictures
)
# Only for the tests, benchmarks and fuzz targets (MUZU_TESTS).
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev                  # unit tests and benchmarks
  libxmp-dev                                                  # the second player the song's tests compare with
  clang libclang-rt-14-dev                                    # fuzz targets (libFuzzer)
  xvfb xfonts-base libxfixes-dev xdotool x11-utils           # end-to-end runs on a virtual X display
  imagemagick sox libsox-fmt-all ffmpeg ncompress apitrace    # checks of pictures, sound, video, packing, GL calls
  heroes-sound-tracks powermanga-data ballz-data              # third-party modules our player is measured on
  wine wine64 pulseaudio pulseaudio-utils                     # the Windows show under Wine, with a sound server
)
# The Windows build (./windows.sh), with the show's build for the tools that make its data; its test is among the tests.
windows_packages=(
  g++-mingw-w64-x86-64-posix
)

packages=("${run_packages[@]}")
case "${1:-run}" in
  run) ;;
  test) packages+=("${test_packages[@]}" "${windows_packages[@]}") ;;
  windows) packages+=("${windows_packages[@]}") ;;
  *) echo "usage: ./setup.sh [run|test|windows]" >&2; exit 2 ;;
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
