#!/usr/bin/env bash
# Every figure of the window host against a bare SDL2 program, both measured from outside under
# one virtual X server, in one run (about five minutes). Prints figures; judges nothing.
#   bench/versus_bare.sh [build folder] [key-to-frame samples]
# The sound goes to SDL's disk driver. It sleeps a whole number of milliseconds per buffer, so
# both programs ask it for 240 frames, 5 ms a buffer, a sound card's pace. Under Xvfb the game
# draws on the processor, so the bare program uses SDL's software renderer too.
set -euo pipefail
build=$(realpath "${1:-build}")
samples=${2:-30}
source "$(dirname "$0")/xvfb.sh"
(cd "$build" && env -u SDL_VIDEODRIVER DISPLAY="$display" SDL_DISKAUDIODELAY=5 BARE_SDL_SOFTWARE=1 \
  ./versus_bare "$build/kavorimentas" "$build/bare_sdl" "$samples")
