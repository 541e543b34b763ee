#!/usr/bin/env bash
# Installs what muzu needs from Debian's or Ubuntu's packages: "./setup.sh run" to build and run, "./setup.sh test" for the
# tests too, "./setup.sh windows" for the Windows build, "./setup.sh web" for the web page, "./setup.sh package" for
# the Debian package.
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
  libegl-dev libegl-mesa0                                     # the web page's GL layer run natively on GLES 3
  python3-numpy                                               # the sync benchmark's analysis (bench/avsync)
  parallel                                                    # the capture's recipe for many machines, run locally
)
# The Windows build (./windows.sh), with the show's build for the tools that make its data; its test is among the tests.
windows_packages=(
  g++-mingw-w64-x86-64-posix
)
# The validators of the menu entry and the metainfo, for the tests and the package.
desktop_check_packages=(
  desktop-file-utils appstream
)
# The Debian package (./package.sh), with the show's build as its build dependencies.
package_packages=(
  dpkg-dev debhelper                                          # dpkg-buildpackage and dh
  lintian                                                     # the package's policy checks
  libgtest-dev libgmock-dev libbenchmark-dev libxmp-dev       # the tests the package's build runs
  libxfixes-dev
)
# The web page (./web.sh), with the show's build for the tools that make its data; its tests are among the tests.
web_packages=(
  emscripten
)
# Only for the web page's tests: a browser driven through npm's puppeteer-core, the page served by Python.
web_test_packages=(
  chromium firefox-esr npm python3
)

packages=("${run_packages[@]}")
case "${1:-run}" in
  run) ;;
  test) packages+=("${test_packages[@]}" "${windows_packages[@]}" "${web_packages[@]}" "${web_test_packages[@]}"
                   "${desktop_check_packages[@]}") ;;
  windows) packages+=("${windows_packages[@]}") ;;
  web) packages+=("${web_packages[@]}") ;;
  package) packages+=("${package_packages[@]}" "${desktop_check_packages[@]}") ;;
  *) echo "usage: ./setup.sh [run|test|windows|web|package]" >&2; exit 2 ;;
esac

# What installed packages provide counts too: NodeSource's nodejs, where it replaces Debian's, carries npm.
provided=" $(dpkg-query -W -f='${db:Status-Abbrev} ${Provides}\n' 2>/dev/null | awk '$1 == "ii" { $1 = ""; print }' |
             sed 's/ *([^)]*)//g' | tr ',\n' '  ' | tr -s ' ') "
missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' &&
     [[ "$provided" != *" $package "* ]]; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
# Another program installing packages (an upgrade, a software centre, another apt-get) holds dpkg's lock for a
# while: apt waits for it, saying which process holds it, instead of failing at once.
lock_wait=900
echo "(If another program holds the package lock, this waits up to $((lock_wait / 60)) minutes for it.)"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout="$lock_wait" \
  "${missing[@]}"
