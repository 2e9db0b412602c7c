#!/usr/bin/env bash
# Processor time of one present at 640x480, 1920x1080 and 3840x2160: the window when only the
# blinking frame changed and when the whole screen did, against a bare SDL2 present on the same
# render path, in one run under one virtual X server of 3840x2160. First in-process (the window's
# SdlScreen and a bare present in one program, the X server's own share of each apart), then
# from outside: the game's presenting path driven by keys (bench/present_driver.cpp: the lost
# match's background flicker and the blinking frame) and the bare program, the main thread's
# processor time per present of each, in turns (versus_bare --presents). Prints figures and
# ratios; judges nothing.
#   bench/present_cost.sh [build folder] [keys a batch]
set -euo pipefail
build=$(realpath "${1:-build}")
keys=${2:-20}
xvfb_screen=3840x2160x24
source "$(dirname "$0")/xvfb.sh"
echo "== in-process"
(cd "$work" && env -u SDL_VIDEODRIVER DISPLAY="$display" KAV_BENCH_X_SERVER="$xvfb" "$build/display_bench")
echo "== from outside"
(cd "$work" && env -u SDL_VIDEODRIVER DISPLAY="$display" SDL_AUDIODRIVER=dummy BARE_SDL_SOFTWARE=1 \
  "$build/versus_bare" --presents "$build/present_driver" "$build/bare_sdl" "$keys")
