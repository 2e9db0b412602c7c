#!/usr/bin/env bash
# Processor time the window host uses while the game waits for a key: 10 s on the title screen
# under a virtual X server, printed as a share of one core. Prints figures; judges nothing.
#   bench/idle_cpu.sh [path/to/kavorimentas]
set -euo pipefail
binary=$(realpath "${1:-build/kavorimentas}")
seconds=10
source "$(dirname "$0")/xvfb.sh"

(cd "$work" && exec env -u SDL_VIDEODRIVER DISPLAY="$display" "$binary" >stdout.txt 2>stderr.txt) &
game=$!
window=$(DISPLAY="$display" timeout 20 xdotool search --sync --pid "$game" | head -1)
DISPLAY="$display" xdotool windowfocus --sync "$window"
sleep 6  # the title screen is drawn, the menu waits and the sound device has rested

ticks() { awk '{print $14 + $15}' "/proc/$game/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$seconds"
after=$(ticks)
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "window host waiting for a key: %.2f CPU s in %d s = %.2f %% of one core\n", t / hz, s, 100 * t / hz / s }'
if grep -q "no sound" "$work/stderr.txt"; then
  echo "audio: no audio device here ($(grep "no sound" "$work/stderr.txt")), measured without one"
else
  echo "audio: device open"
fi
