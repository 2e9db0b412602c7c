#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and run.
# With --test it also installs what the test suite needs (X server, xdotool, ImageMagick, and
# for the browser test emscripten and chromium); with --web what the web page needs to be built
# (emscripten) and tested (chromium).
# Runs as root, or through sudo when the user is not root.
set -euo pipefail

run_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libpng-dev zlib1g-dev libx11-dev
  console-data console-setup-linux
)
web_packages=(emscripten chromium)
if [ "${1:-}" = "--test" ]; then
  packages+=(libgtest-dev googletest xvfb x11-utils xdotool imagemagick "${web_packages[@]}")
fi
if [ "${1:-}" = "--web" ]; then
  packages+=("${web_packages[@]}")
fi

export DEBIAN_FRONTEND=noninteractive
run_as_root apt-get update
run_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${packages[@]}"
