#!/usr/bin/env bash
# Builds SDL2 and libpng for 64-bit Windows, once, from the sources of the versions this Debian
# ships (apt checks them against its signed index), as static libraries into a cache folder
# outside the source tree, and prints that folder. A folder that is complete is reused as it is;
# it is named by the build machine's versions of the two, and its VERSIONS file says which
# sources went in (where a mirror lacks the newest, the newest it has).
#   tools/windows-deps.sh            build (or find) the libraries; prints the folder
# KAVORIMENTAS_WINDOWS_DEPS names the folder instead of the cache's
# (${XDG_CACHE_HOME:-~/.cache}/kavorimentas/windows-deps/<versions>). zlib is Debian's own
# MinGW build (libz-mingw-w64-dev). Needs: bash tools/install-deps.sh --windows
set -euo pipefail
source "$(dirname "$0")/lib.sh"
root=$(cd "$(dirname "$0")/.." && pwd)
triple=x86_64-w64-mingw32

# The version of a source package, from its installed development package (the build machine's
# SDL2 and libpng are the same versions), else from apt's candidate; binary-only rebuilds
# (+bN) have no source of their own.
source_version() {
  local binary=$1 version
  version=$(dpkg-query -W -f='${db:Status-Status} ${source:Version}' "$binary" 2>/dev/null \
    | sed -n 's/^installed //p')
  if [ -z "$version" ]; then
    version=$(apt-cache policy "$binary" | sed -n 's/^ *Candidate: //p' | sed 's/+b[0-9]*$//')
  fi
  if [ -z "$version" ] || [ "$version" = "(none)" ]; then
    echo "windows-deps: no version of $binary known to apt; run apt-get update" >&2
    exit 1
  fi
  echo "$version"
}
sdl_version=$(source_version libsdl2-dev)
png_version=$(source_version libpng-dev)
gcc_version=$($triple-gcc-posix -dumpfullversion)
cache_base=${XDG_CACHE_HOME:-$HOME/.cache}/kavorimentas/windows-deps
prefix=${KAVORIMENTAS_WINDOWS_DEPS:-$cache_base/sdl2-${sdl_version}_png-${png_version}_gcc-${gcc_version}}
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
log=$work/log
echo "windows-deps: building SDL2 $sdl_version and libpng $png_version for Windows into $prefix" >&2

# apt with a configuration of its own: the machine's sources as deb-src, lists in the work
# folder, so that the machine's apt configuration and lists stay as they are.
apt_dir=$work/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/sources.list.d"
for file in /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] && sed 's/^Types:.*/Types: deb-src/' "$file" > "$apt_dir/sources.list.d/$(basename "$file")"
done
touch "$apt_dir/sources.list"
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list > "$apt_dir/sources.list"
fi
apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1")
if [ "$(id -u)" -eq 0 ]; then apt_options+=(-o APT::Sandbox::User=root); fi
if ! apt-get "${apt_options[@]}" update > "$log" 2>&1; then
  cat "$log" >&2; echo "windows-deps: apt-get update of the source lists failed" >&2; exit 1
fi
# The wanted version first, then the others apt knows, newest first: a mirror may lack the
# sources of the newest security update while it has the point release's.
fetch_source() {
  local package=$1 wanted=$2 version
  for version in "$wanted" $(apt-cache "${apt_options[@]}" showsrc "$package" \
      | sed -n 's/^Version: //p' | sort -urV); do
    if (cd "$work/src" && apt-get "${apt_options[@]}" source --download-only "$package=$version") \
        > "$log" 2>&1; then
      echo "$package $version" >> "$work/versions"
      return
    fi
    rm -f "$work/src/${package}_"*
  done
  cat "$log" >&2; echo "windows-deps: apt-get source $package failed" >&2; exit 1
}
mkdir -p "$work/src"
fetch_source libsdl2 "$sdl_version"
fetch_source libpng1.6 "$png_version"
for dsc in "$work"/src/*.dsc; do
  (cd "$work/src" && dpkg-source --no-check -x "$(basename "$dsc")") > "$log" 2>&1 \
    || { cat "$log" >&2; exit 1; }
done

jobs=${JOBS:-$(nproc)}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
build_one() {
  local name=$1 source=$2; shift 2
  echo "windows-deps: building $name" >&2
  if ! { cmake -S "$source" -B "$work/build-$name" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
           -DKAVORIMENTAS_WINDOWS_DEPS="$prefix" -DCMAKE_BUILD_TYPE=Release \
           -DCMAKE_INSTALL_PREFIX="$prefix" "$@" \
         && cmake --build "$work/build-$name" -j "$jobs" \
         && cmake --install "$work/build-$name"; } > "$log" 2>&1; then
    tail -40 "$log" >&2; echo "windows-deps: building $name failed" >&2; exit 1
  fi
}
rm -rf "$prefix"
mkdir -p "$prefix"
build_one libpng "$(echo "$work"/src/libpng1.6-*/)" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  -DZLIB_LIBRARY="/usr/$triple/lib/libz.a" -DZLIB_INCLUDE_DIR="/usr/$triple/include"
build_one sdl2 "$(echo "$work"/src/libsdl2-*/)" \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
# The licences, for the packages that ship what was linked from these.
mkdir -p "$prefix/licences"
cp "$work"/src/libsdl2-*/LICENSE.txt "$prefix/licences/SDL2.txt"
cp "$work"/src/libpng1.6-*/LICENSE "$prefix/licences/libpng.txt"
cp "$work/versions" "$prefix/VERSIONS"
touch "$prefix/.complete"
echo "$prefix"
