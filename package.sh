#!/usr/bin/env bash
# Builds the Debian package from a clean copy of this checkout: dist/muzu_<version>_<arch>.deb, checked by lintian.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

./setup.sh package

# The package is built from the checkout's files as they are (committed or not), without build folders or other
# ignored files, in a folder of its own: dpkg-buildpackage writes its results beside the tree it builds.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/muzu"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$root" ls-files -z --cached --others --exclude-standard |
    tar --null --files-from=- --ignore-failed-read -cf - 2>/dev/null | tar -C "$work/muzu" -xf -
else
  tar --exclude='./build*' --exclude=./dist -cf - . | tar -C "$work/muzu" -xf -
fi

# Both cores of a small machine, or as many as DEB_BUILD_OPTIONS asks for.
export DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-parallel=$(nproc)}
(cd "$work/muzu" && dpkg-buildpackage -us -uc -b)

mkdir -p dist
package=$(cd "$work" && ls muzu_*.deb)
cp "$work/$package" dist/
echo "Written: dist/$package ($(du -k "dist/$package" | cut -f1) KiB)"
lintian --fail-on error,warning --info "dist/$package"
echo "lintian: no errors or warnings in dist/$package"
