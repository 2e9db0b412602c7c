#!/usr/bin/env bash
# Every figure of the window host against a bare SDL2 program, both measured from outside under
# one virtual X server, in one run (about five minutes). Prints figures; judges nothing.
#   bench/versus_bare.sh [build folder] [key-to-frame samples]
# The sound goes to SDL's disk driver. It sleeps a whole number of milliseconds per buffer:
# its default, 10 ms for the 10.7 ms of a 512-frame buffer, would take sound 7 % faster than
# any sound card, so it is told 11 ms (3 % slower), the same for both programs.
set -euo pipefail
build=$(realpath "${1:-build}")
samples=${2:-30}
source "$(dirname "$0")/xvfb.sh"
(cd "$build" && env -u SDL_VIDEODRIVER DISPLAY="$display" SDL_DISKAUDIODELAY=11 \
  ./versus_bare "$build/kavorimentas" "$build/bare_sdl" "$samples")
