#!/usr/bin/env bash
# Builds Kavorimentas for 64-bit Windows on this Linux machine, in one command from a clean
# clone: the MinGW-w64 cross compiler, SDL2 and libpng built from Debian's sources (once, into a
# cache; see tools/windows-deps.sh), the game, and its two packages:
#   build-windows/kavorimentas-VERSION-win64.zip    portable: unzip anywhere and start kavorimentas.exe
#   build-windows/kavorimentas-VERSION-setup.exe    the installer (NSIS), for the current user
# Usage: [KAVORIMENTAS_BENCH=ON] tools/build-windows.sh [--no-install]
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

deps=$(JOBS=$jobs bash tools/windows-deps.sh)
cmake --preset windows -DKAVORIMENTAS_WINDOWS_DEPS="$deps" -DKAVORIMENTAS_BENCH="${KAVORIMENTAS_BENCH:-OFF}" > "$build/configure.log" \
  || { cat "$build/configure.log" >&2; exit 1; }
cmake --build "$build" -j "$jobs" --target kavorimentas pictures
# KAVORIMENTAS_BENCH=ON: also the benchmark that runs under Wine (bench/frame_waits.sh).
if [ "${KAVORIMENTAS_BENCH:-OFF}" = ON ]; then cmake --build "$build" -j "$jobs" --target frame_timer; fi

# The folder both packages hold: the program, its pictures, the fonts (Windows has none of the
# console fonts) and the texts of every licence of what is in the program.
stage=$build/stage/kavorimentas
rm -rf "$build/stage"
mkdir -p "$stage/fonts" "$stage/licences"
$triple-strip -o "$stage/kavorimentas.exe" "$build/kavorimentas.exe"
for picture in $(cmake -P cmake/picture_files.cmake); do cp "$build/$picture" "$stage/"; done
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

# What the installer installs, file by file, each noted in the list of installed files that it
# writes into the folder and its uninstaller reads; then the folders, deepest first.
files_nsh=$PWD/$build/installer-files.nsh
: > "$files_nsh"
(cd "$stage" && find . -type d | LC_ALL=C sort) | while read -r dir; do
  windows_dir=$(echo "${dir#.}" | tr / '\\')
  echo "SetOutPath \"\$INSTDIR$windows_dir\"" >> "$files_nsh"
  (cd "$stage/$dir" && find . -maxdepth 1 -type f | LC_ALL=C sort) | while read -r file; do
    source_file=$(echo "$PWD/$stage/${dir#./}/${file#./}" | sed 's|/\./|/|g; s|//|/|g')
    echo "!insertmacro InstallFile \"${windows_dir#\\}${windows_dir:+\\}${file#./}\" \"$source_file\"" >> "$files_nsh"
  done
done
(cd "$stage" && find . -mindepth 1 -type d | LC_ALL=C sort -r) | while read -r dir; do
  echo "!insertmacro ListFolder \"$(echo "${dir#./}" | tr / '\\')\\\"" >> "$files_nsh"
done

setup_file=$PWD/$build/kavorimentas-$version-setup.exe
makensis -V2 -DVERSION="$version" -DFILES="$files_nsh" \
  -DICON="$PWD/$build/windows/kavorimentas.ico" -DOUTFILE="$setup_file" desktop/windows/installer.nsi

echo "build-windows: $build/kavorimentas-$version-win64.zip and $build/kavorimentas-$version-setup.exe"
