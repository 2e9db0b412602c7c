#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and run, by name.
#   tools/install-deps.sh [--test] [--windows] [--package] [--web] [--bench]
# Without an option: what the game needs (tools/play.sh). With --test also what the test suite
# needs (X server, xdotool, ImageMagick, the X test extension's library, clang with libFuzzer),
# what the package checks need, what the browser test needs and what the Windows build and its
# test under Wine need (tools/test.sh); with --windows only the last (MinGW-w64, Wine, NSIS);
# with --package what building the Debian package needs; with --web what the web page needs to
# be built (emscripten) and tested (chromium, Node.js and npm for playwright-core); with --bench
# what the window's benchmarks need besides a virtual X server: the X test extension's library
# and the PulseAudio and PipeWire servers they start with a null sink (bench/sound_server.sh).
# Only packages that are missing are installed, so once everything is there this asks for no
# password and takes a moment. Runs apt as root, or through sudo when the user is not root.
# On any failure it says in one line what failed and what to do (with the line to type as root,
# alone on the next line, where that is what to do), and ends with status 1.
set -euo pipefail
source "$(dirname "$0")/lib.sh"

# The groups of packages. A package belongs to the group of the command that needs it; an
# option adds its groups to the game's. No name carries a version: where Debian's packages do
# (the clang runtime with libFuzzer is libclang-rt-14-dev on Debian 12, libclang-rt-19-dev on
# 13), the release's unversioned package that depends on its own default is named instead
# (libclang-rt-dev, beside clang).
game=(build-essential cmake pkg-config libsdl2-dev libpng-dev zlib1g-dev libx11-dev console-data)
test_tools=(libgtest-dev googletest xvfb x11-utils xdotool imagemagick libxtst-dev
  weston libdecor-0-plugin-1-cairo  # a Wayland compositor, and the window title bar SDL draws there
  clang libclang-rt-dev)  # clang's libFuzzer, for tools/fuzz.sh
package_tools=(debhelper dpkg-dev lintian desktop-file-utils appstream man-db groff-base librsvg2-bin)
web_tools=(emscripten chromium nodejs npm brotli python3)
bench_tools=(xvfb x11-utils libxtst-dev pulseaudio pulseaudio-utils pipewire pipewire-pulse wireplumber dbus-daemon)
# The Windows build (tools/build-windows.sh) and its test under Wine.
windows_tools=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  mingw-w64-x86-64-dev libz-mingw-w64-dev dpkg-dev wine wine64 nsis zip unzip)

fail() {
  echo "install-deps: $*" >&2
  exit 1
}

wanted=("${game[@]}")
for option in "$@"; do
  case "$option" in
    --test) wanted+=("${test_tools[@]}" "${package_tools[@]}" "${web_tools[@]}" "${windows_tools[@]}") ;;
    --windows) wanted+=("${windows_tools[@]}") ;;
    --package) wanted+=("${package_tools[@]}") ;;
    --web) wanted+=("${web_tools[@]}") ;;
    --bench) wanted+=("${bench_tools[@]}") ;;
    *) echo "usage: tools/install-deps.sh [--test] [--windows] [--package] [--web] [--bench]" >&2; exit 2 ;;
  esac
done

# One query for every package dpkg knows. A package is there when it is installed or when an
# installed package provides it: a Node.js from elsewhere that brings its own npm, say. Its
# status says nothing about what is missing: it fails when it finds no package at all (a
# machine with nothing yet) as when it is asked for a name it does not know, and either way
# what it printed is all that is there; only a machine without dpkg is no Debian.
present_packages() {
  local listing
  command -v dpkg-query > /dev/null || fail "dpkg-query not found: this script installs Debian packages (Debian 12 or 13)"
  listing=$(dpkg-query -W -f='${db:Status-Status} ${Package} ${Provides}\n' 2> /dev/null) || true
  # "installed NAME A (= 1), B" -> " NAME A B "
  listing=$(sed -n 's/^installed //p' <<< "$listing" | sed 's/([^)]*)//g; s/,/ /g')
  echo " $(tr -s ' \n' '  ' <<< "$listing") "
}

missing_packages() {
  local present package
  present=$(present_packages)
  missing=()
  for package in "${wanted[@]}"; do
    if [[ "$present" != *" $package "* && " ${missing[*]} " != *" $package "* ]]; then
      missing+=("$package")
    fi
  done
}

missing_packages
if [ "${#missing[@]}" -eq 0 ]; then exit 0; fi

# What a user without sudo types as root: the same two apt calls as below, with the same
# options (no recommends, no questions), on one line. console-data's one question, how to treat
# the console keymap, then takes its default, "Don't touch keymap", as it does below.
by_hand="su -c 'apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ${missing[*]}'"
# fail_with_line MESSAGE: the message, then the line to type alone on the next line, to copy.
fail_with_line() {
  printf 'install-deps: %s\n%s\n' "$1" "$by_hand" >&2
  exit 1
}
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo > /dev/null; then
  as_root=(sudo)
else
  fail_with_line "installing ${#missing[@]} packages needs root and sudo is not installed: run this as root, or type this line (root's password) and then this command again:"
fi
# apt-get by the path found here: sudo runs commands on a PATH of its own (secure_path), which
# need not be the one this script was started with. The command comes first, its options after
# it, as every apt-get (and every stand-in for one) reads them.
apt_path=$(command -v apt-get) || fail "apt-get not found: this script installs Debian packages; install ${missing[*]} by hand"
apt_get() {
  local command=$1
  shift
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "$apt_path" "$command" -q -o DPkg::Lock::Timeout=600 "$@"
}
# How apt failed; through sudo, perhaps because this user may not use it.
apt_failed() {
  if [ "${#as_root[@]}" -gt 0 ]; then
    fail_with_line "sudo $1; if you may not use sudo, run this as root, or type this line (root's password) and then this command again:"
  fi
  fail "$1"
}
# The release's name for the one line about a package it does not have.
release_name() {
  local name
  name=$(. /etc/os-release 2> /dev/null && echo "${PRETTY_NAME:-}") || true
  echo "${name:-this system}"
}
# The missing packages that the release's package lists have no version of, one line naming
# them: installing the others would leave the command broken all the same. apt-cache's words
# are read in English, whatever the user's language.
check_release_has_them() {
  local lacking=() package
  local name candidate
  declare -A offered=()
  while read -r name candidate; do
    if [ "$candidate" != "(none)" ]; then offered[$name]=1; fi
  done < <(LC_ALL=C apt-cache policy "${missing[@]}" 2> /dev/null | awk '/^[^ ].*:$/ { name = substr($0, 1, length($0) - 1) } /^  Candidate:/ { print name, $2 }')
  for package in "${missing[@]}"; do
    if [ -z "${offered[$package]:-}" ]; then lacking+=("$package"); fi
  done
  if [ "${#lacking[@]}" -gt 0 ]; then
    fail "$(release_name) has no package ${lacking[*]} (apt-cache policy finds none), nothing was installed"
  fi
}

echo "install-deps: installing ${missing[*]}"
apt_get update || apt_failed "apt-get update failed (see above), nothing was installed: check the network and the package sources (/etc/apt/sources.list, /etc/apt/sources.list.d)"
check_release_has_them
apt_get install -y --no-install-recommends "${missing[@]}" ||
  apt_failed "apt-get install failed (see above) for: ${missing[*]}"
missing_packages
if [ "${#missing[@]}" -gt 0 ]; then
  fail "apt-get ended without installing: ${missing[*]}"
fi
