#!/usr/bin/env bash
# Key press to the frame that shows its stone, in the window host under a virtual X server.
# Prints figures; judges nothing.
#   bench/key_to_frame.sh [path/to/key_to_frame] [samples]
set -euo pipefail
binary=$(realpath "${1:-build/key_to_frame}")
samples=${2:-30}
source "$(dirname "$0")/xvfb.sh"

# The sound goes to a file driver that takes it at the sound card's pace, so that the audio
# thread runs as it would with a device.
status=0
(cd "$work" && env -u SDL_VIDEODRIVER DISPLAY="$display" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null \
  timeout 300 "$binary" "$samples" >stdout.txt 2>stderr.txt) || status=$?
grep -E "^(key to stone|frames presented|first frame|moves typed|the typing)" "$work/stdout.txt" || true
if [ "$status" -ne 0 ]; then
  echo "key_to_frame ended with status $status"
  cat "$work/stderr.txt"
fi
