#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and run.
# With --test it also installs what the test suite needs (X server, xdotool, ImageMagick).
# Runs as root, or through sudo when the user is not root.
set -euo pipefail

run_as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libpng-dev zlib1g-dev libx11-dev libxtst-dev
  console-data console-setup-linux
)
if [ "${1:-}" = "--test" ]; then
  packages+=(libgtest-dev googletest xvfb x11-utils xdotool imagemagick)
fi

export DEBIAN_FRONTEND=noninteractive
run_as_root apt-get update
run_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${packages[@]}"
