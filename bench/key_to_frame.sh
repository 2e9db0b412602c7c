#!/usr/bin/env bash
# Key press to the frame that shows its stone, in the window host under a virtual X server.
# Prints figures; judges nothing.
#   bench/key_to_frame.sh [path/to/key_to_frame] [samples]
set -euo pipefail
binary=$(realpath "${1:-build/key_to_frame}")
samples=${2:-30}
work=$(mktemp -d)
number=$((400 + $$ % 500))
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
display=":$number"

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done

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
