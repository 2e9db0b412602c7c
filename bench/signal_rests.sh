#!/usr/bin/env bash
# The game's signals, each waking the window's sound device after a rest, under each sound driver
# that is installed (SDL's disk driver, and PulseAudio and PipeWire servers of the script's own
# with a null sink whose monitor is recorded). The rest is shortened so that 1,000 signals take
# minutes, not the hours of real rests. Prints figures; judges nothing.
# With `woken` last, most signals come a moment after a key that woke the device ahead of them.
#   bench/signal_rests.sh [path/to/signal_rests] [signals] [rest in ms] [drivers] [woken]
set -euo pipefail
binary=$(realpath "${1:-build/signal_rests}")
signals=${2:-1000}
rest_ms=${3:-80}
drivers=${4:-disk pulseaudio pipewire}
woken=${5:-}
source "$(dirname "$0")/xvfb.sh"
source "$(dirname "$0")/sound_server.sh"
for driver in $drivers; do
  if ! sound_available "$driver"; then
    echo "== $driver: not installed, left out"
    continue
  fi
  echo "== $driver:"
  use_sound "$driver" "$work/sound.raw"
  (cd "$work" && env "${sound_env[@]}" timeout 3600 "$binary" "$work/sound.raw" "$signals" "$rest_ms" ${woken:+"$woken"}) || true
done
