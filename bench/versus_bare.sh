#!/usr/bin/env bash
# Every figure of the window host against a bare SDL2 program, both running at once under one
# virtual X server and measured from outside in turns, the same way (about four minutes with 12 samples).
# Prints figures; judges nothing.
#   bench/versus_bare.sh [build folder] [samples] [sound driver]
# Samples: of key to frame, and of key to sound after a rest and awake (at least 6 each; about
# 8 s a pair of the sound).
# The sound goes to SDL's disk driver (the default, `disk`). It sleeps a whole number of
# milliseconds per buffer, so both programs ask it for 240 frames, 5 ms a buffer, a sound card's
# pace. With `pulseaudio` or `pipewire` both play to a server of the script's own instead
# (bench/sound_server.sh), whose null sink's monitor is recorded and read for the key to sound
# beside the moment each buffer is handed to the driver.
# VERSUS_BARE_ALT_LEAD_MS=N holds Alt N ms before the S of Alt+S, as a hand does (at once otherwise).
# Under Xvfb the game draws on the processor, so the bare program uses SDL's software renderer too.
set -euo pipefail
build=$(realpath "${1:-build}")
samples=${2:-30}
driver=${3:-disk}
# Wide enough for both windows side by side, so that neither covers a pixel read of the other.
xvfb_screen=1400x768x24
source "$(dirname "$0")/xvfb.sh"
sound=(SDL_DISKAUDIODELAY=5)
if [ "$driver" != disk ]; then
  source "$(dirname "$0")/sound_server.sh"
  if ! sound_available "$driver"; then
    echo "versus_bare.sh: $driver is not installed" >&2
    exit 1
  fi
  use_sound "$driver" "$work/monitor.raw"
  sound=("${sound_env[@]}" VERSUS_BARE_MONITOR="$work/monitor.raw")
fi
(cd "$build" && env -u SDL_VIDEODRIVER DISPLAY="$display" "${sound[@]}" BARE_SDL_SOFTWARE=1 \
  ./versus_bare "$build/kavorimentas" "$build/bare_sdl" "$samples")
