#!/usr/bin/env bash
# Builds Kavorimentas for 64-bit Windows on this Linux machine, in one command from a clean
# clone: the MinGW-w64 cross compiler, SDL2 and libpng built from Debian's sources (once, into a
# cache; see tools/windows-deps.sh), the game, and its two packages:
#   build-windows/kavorimentas-VERSION-win64.zip    portable: unzip anywhere and start kavorimentas.exe
#   build-windows/kavorimentas-VERSION-setup.exe    the installer (NSIS), for the current user
# Usage: tools/build-windows.sh [--no-install]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cd "$(dirname "$0")/.."
if [ "${1:-}" != "--no-install" ]; then
  bash tools/install-deps.sh --windows
fi
jobs=${JOBS:-$(nproc)}
build=build-windows
version=$project_version
triple=x86_64-w64-mingw32
mkdir -p "$build"

# The build's own tools, for this machine.
tools=$PWD/$build/host-tools
mkdir -p "$tools"
build_tool() {
  local name=$1; shift
  if [ ! -x "$tools/$name" ] || [ "tools/$name.cpp" -nt "$tools/$name" ]; then
    c++ -std=c++20 -O2 -Wall -Wextra -Wpedantic "tools/$name.cpp" -o "$tools/$name" "$@"
  fi
}
build_tool make_picture
build_tool make_icon $(pkg-config --cflags --libs libpng)
build_tool make_ico

deps=$(JOBS=$jobs bash tools/windows-deps.sh)
cmake --preset windows -DKAVORIMENTAS_WINDOWS_DEPS="$deps" -DKAVORIMENTAS_HOST_TOOLS="$tools" > "$build/configure.log" \
  || { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" -j "$jobs" --target kavorimentas pictures

# The folder both packages hold: the program, its pictures, the fonts (Windows has none of the
# console fonts) and the texts of every licence of what is in the program.
stage=$build/stage/kavorimentas
rm -rf "$build/stage"
mkdir -p "$stage/fonts" "$stage/licences"
$triple-strip -o "$stage/kavorimentas.exe" "$build/kavorimentas.exe"
cp "$build/kavo1.zvk" "$build/kavo2.zvk" "$stage/"
for font in default8x16 cp850-8x14 cp865-8x14; do
  cp "/usr/share/consolefonts/$font.psf.gz" "$stage/fonts/"
done
# Text files with Windows line ends, for Notepad.
as_text() { sed 's/\r*$/\r/' "$1" > "$2"; }
as_text /usr/share/doc/console-data/copyright "$stage/fonts/COPYRIGHT.txt"
as_text README.md "$stage/README.txt"
as_text debian/copyright "$stage/COPYRIGHT.txt"
as_text "$deps/licences/SDL2.txt" "$stage/licences/SDL2.txt"
as_text "$deps/licences/libpng.txt" "$stage/licences/libpng.txt"
as_text /usr/share/doc/libz-mingw-w64/copyright "$stage/licences/zlib.txt"
as_text /usr/share/doc/mingw-w64-common/copyright "$stage/licences/mingw-w64-runtime.txt"
as_text /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licences/gcc-runtime.txt"
for versions in "$deps/VERSIONS"; do as_text "$versions" "$stage/licences/VERSIONS.txt"; done

# The zip, the same bytes for the same files: fixed times, no owners.
zip_file=$PWD/$build/kavorimentas-$version-win64.zip
rm -f "$zip_file"
find "$build/stage" -exec touch -h -d @"${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 0)}" {} +
(cd "$build/stage" && find kavorimentas | LC_ALL=C sort | zip -q -X -@ "$zip_file")

# The installer's lists of what it installs and what its uninstaller removes (files first,
# then their folders, deepest first).
files_nsh=$PWD/$build/installer-files.nsh
removals_nsh=$PWD/$build/installer-removals.nsh
: > "$files_nsh"
: > "$removals_nsh"
(cd "$stage" && find . -type d | LC_ALL=C sort) | while read -r dir; do
  windows_dir=$(echo "${dir#.}" | tr / '\\')
  echo "SetOutPath \"\$INSTDIR$windows_dir\"" >> "$files_nsh"
  (cd "$stage/$dir" && find . -maxdepth 1 -type f | LC_ALL=C sort) | while read -r file; do
    echo "File \"$PWD/$stage/${dir#./}/${file#./}\"" | sed 's|/\./|/|g; s|//|/|g' >> "$files_nsh"
    echo "Delete \"\$INSTDIR$windows_dir\\${file#./}\"" >> "$removals_nsh"
  done
done
(cd "$stage" && find . -mindepth 1 -type d | LC_ALL=C sort -r) | while read -r dir; do
  echo "RMDir \"\$INSTDIR\\$(echo "${dir#./}" | tr / '\\')\"" >> "$removals_nsh"
done
setup_file=$PWD/$build/kavorimentas-$version-setup.exe
makensis -V2 -DVERSION="$version" -DFILES="$files_nsh" -DREMOVALS="$removals_nsh" \
  -DICON="$PWD/$build/windows/kavorimentas.ico" -DOUTFILE="$setup_file" desktop/windows/installer.nsi

echo "build-windows: $build/kavorimentas-$version-win64.zip and $build/kavorimentas-$version-setup.exe"
