#!/usr/bin/env bash
# Tones joined and melodies in rhythm in the window host, on an idle and on a loaded machine
# (as many busy processes as cores, for the half minute of a run), and signals played after the
# sound device has rested, under each sound driver that is installed: SDL's disk driver, and
# PulseAudio and PipeWire servers of the script's own with a null sink whose monitor is recorded.
# Prints figures; judges nothing.
#   bench/tone_joins.sh [path/to/tone_joins] [busy processes] [signals after rests] [drivers]
set -euo pipefail
binary=$(realpath "${1:-build/tone_joins}")
busy=${2:-$(nproc)}
rests=${3:-12}
drivers=${4:-disk pulseaudio pipewire}
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/sound_server.sh"
run() {
  (cd "$work" && env -u SDL_VIDEODRIVER DISPLAY="$display" "${sound_env[@]}" TONE_JOINS_RESTS="$1" \
    timeout 900 "$binary" "$work/sound.raw")
}
for driver in $drivers; do
  if ! sound_available "$driver"; then
    echo "== $driver: not installed, left out"
    continue
  fi
  echo "== $driver, idle machine, $rests signals after rests:"
  use_sound "$driver" "$work/sound.raw"
  run "$rests" || true
  echo "== $driver, with $busy busy processes:"
  use_sound "$driver" "$work/sound.raw"
  loads=()
  for _ in $(seq "$busy"); do (while :; do :; done) & loads+=($!); done
  run 0 || true
  kill "${loads[@]}"
done
