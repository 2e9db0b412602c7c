#!/usr/bin/env bash
# Key press to the frame that shows its stone, in the window host under a virtual X server, with
# the sound device awake (moves 0.7-1.5 s apart) and after it has rested (moves 7.5 s apart: the
# computer's answer sounds about 1.5 s after a move, and the device rests 5 s after the last
# sound, so that each move's click opens it again), under each sound driver given. Prints figures; judges
# nothing.
#   bench/key_to_frame.sh [path/to/key_to_frame] [samples] [drivers: disk pulseaudio pipewire]
set -euo pipefail
binary=$(realpath "${1:-build/key_to_frame}")
samples=${2:-30}
drivers=${3:-disk}
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/sound_server.sh"

for driver in $drivers; do
  sound_available "$driver" || { echo "== $driver: not installed, left out"; continue; }
  for pause in "" 7500; do
    if [ -n "$pause" ]; then echo "== $driver, after rests (moves $pause ms apart):"; else echo "== $driver, device awake:"; fi
    use_sound "$driver" "$work/sound.raw"
    status=0
    (cd "$work" && env -u SDL_VIDEODRIVER DISPLAY="$display" "${sound_env[@]}" KEY_TO_FRAME_PAUSE_MS="$pause" \
      timeout 900 "$binary" "$samples" >stdout.txt 2>stderr.txt) || status=$?
    grep -E "^(key to stone|frames presented|first frame|moves typed|the typing)" "$work/stdout.txt" || true
    if [ "$status" -ne 0 ]; then
      echo "key_to_frame ended with status $status"
      cat "$work/stderr.txt"
    fi
  done
done
