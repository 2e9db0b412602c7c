#!/usr/bin/env bash
# Tones joined and melodies in rhythm in the window host, on an idle and on a loaded machine
# (as many busy processes as cores, for the half minute of a run). Prints figures; judges nothing.
#   bench/tone_joins.sh [path/to/tone_joins] [busy processes]
# The disk driver is told 11 ms a buffer (bench/versus_bare.sh says why).
set -euo pipefail
binary=$(realpath "${1:-build/tone_joins}")
busy=${2:-$(nproc)}
source "$(dirname "$0")/xvfb.sh"
run() {
  (cd "$work" && env -u SDL_VIDEODRIVER DISPLAY="$display" SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=11 \
    SDL_DISKAUDIOFILE="$work/sound.raw" timeout 120 "$binary" "$work/sound.raw")
}
echo "idle machine:"
run
echo "with $busy busy processes:"
loads=()
for _ in $(seq "$busy"); do (while :; do :; done) & loads+=($!); done
run || true
kill "${loads[@]}"
