#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and run.
# With --test it also installs what the test suite needs (X server, xdotool, ImageMagick, the X
# test extension's library, clang with libFuzzer, and for the browser test emscripten and
# chromium) and what the package checks need; with --package what building the Debian package
# needs; with --web what the web page needs to be built (emscripten) and tested (chromium).
# Only packages that are missing are installed, so once everything is there this asks for no
# password and takes a moment. Runs apt as root, or through sudo when the user is not root.
set -euo pipefail

run_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libpng-dev zlib1g-dev libx11-dev
  console-data
)
package_tools=(debhelper dpkg-dev lintian desktop-file-utils appstream man-db groff-base librsvg2-bin)
web_packages=(emscripten chromium brotli)
test_tools=(libgtest-dev googletest xvfb x11-utils xdotool imagemagick libxtst-dev
  clang libclang-rt-14-dev)  # clang's libFuzzer, for tools/fuzz.sh
case "${1:-}" in
  --test) packages+=("${test_tools[@]}" "${package_tools[@]}" "${web_packages[@]}") ;;
  --package) packages+=("${package_tools[@]}") ;;
  --web) packages+=("${web_packages[@]}") ;;
esac

# One dpkg query for all of them; a package dpkg has never heard of prints no line.
installed=" $(dpkg-query -W -f='${db:Status-Status}:${Package} ' "${packages[@]}" 2> /dev/null \
  | tr ' ' '\n' | sed -n 's/^installed://p' | tr '\n' ' ') "
missing=()
for package in "${packages[@]}"; do
  if [[ "$installed" != *" $package "* ]]; then missing+=("$package"); fi
done
if [ "${#missing[@]}" -eq 0 ]; then exit 0; fi

echo "Installing: ${missing[*]}"
run_as_root env DEBIAN_FRONTEND=noninteractive apt-get update
run_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
