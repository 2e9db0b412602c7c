#!/usr/bin/env bash
# Processor time of one present at 640x480, 1920x1080 and 3840x2160: the window when only the
# blinking frame changed and when the whole screen did, against a bare SDL2 present on the same
# render path, in one run under one virtual X server of 3840x2160, and the X server's own share of
# each. Prints figures and ratios; judges nothing.
#   bench/present_cost.sh [build folder]
set -euo pipefail
build=$(realpath "${1:-build}")
xvfb_screen=3840x2160x24
source "$(dirname "$0")/xvfb.sh"
(cd "$work" && env -u SDL_VIDEODRIVER DISPLAY="$display" KAV_BENCH_X_SERVER="$xvfb" "$build/display_bench")
