# Sourced by the sound benchmarks after bench/xvfb.sh: `use_sound DRIVER FILE` makes the programs
# started after it play through DRIVER and FILE collect what they played, as raw 16-bit mono
# samples at 48 kHz:
#   disk        SDL's disk driver, paced 5 ms a 240-frame buffer, through a pipe into FILE;
#   pulseaudio  a PulseAudio server of its own (in $work) with a null sink, its monitor recorded;
#   pipewire    PipeWire with WirePlumber and its PulseAudio service, likewise (SDL talks to it
#               through its own PipeWire driver).
# Sets sound_env (environment settings for `env`). The servers stop when the script exits.
# `sound_available DRIVER` says whether the programs for DRIVER are installed.
sound_pids=()
# Each server runs in a process group of its own (setsid), stopped whole.
sound_cleanup() {
  for pid in "${sound_pids[@]}"; do kill -- "-$pid" 2>/dev/null || kill "$pid" 2>/dev/null || true; done
  sound_pids=()
  sleep 0.3
}
trap 'sound_cleanup; cleanup' EXIT

sound_available() {
  case "$1" in
    disk) return 0 ;;
    pulseaudio) command -v pulseaudio >/dev/null && command -v parec >/dev/null ;;
    pipewire) command -v pipewire >/dev/null && command -v pipewire-pulse >/dev/null &&
                command -v wireplumber >/dev/null && command -v dbus-run-session >/dev/null &&
                command -v parec >/dev/null ;;
    *) return 1 ;;
  esac
}

# Waits until the server answers and has the null sink, then records its monitor into FILE.
record_monitor() {
  local file=$1
  for _ in $(seq 100); do
    pactl list short sinks 2>/dev/null | grep -q '^[0-9]*[[:space:]]bench[[:space:]]' && break
    sleep 0.1
  done
  pactl set-default-sink bench
  # A null sink that nothing plays into sleeps for up to two seconds at a time, and a stream that
  # connects then waits for its next wake (a real card's sink does not): a stream of silence
  # keeps it at a 5 ms pace. Silence mixed in changes no sample.
  setsid pacat -d bench --raw --format=s16le --rate=48000 --channels=1 --latency-msec=5 /dev/zero &
  sound_pids+=($!)
  # While nothing played into it, the sink has rendered up to two seconds of silence ahead (its
  # largest latency), which comes out at its real pace before anything played later: a signal
  # was heard 1.3 s after it was played. Only once its latency is down to its low setting does
  # the monitor hear what a player would.
  local latency=""
  for _ in $(seq 100); do
    latency=$(pactl list sinks 2>/dev/null | awk '/^[[:space:]]*Name: bench$/ { on = 1 } on && /^[[:space:]]*Latency:/ { print $2; exit }')
    [ -n "$latency" ] && [ "$latency" -lt 20000 ] && break
    sleep 0.1
  done
  echo "(the null sink's latency: ${latency:-unknown} us)" >&2
  setsid parec -d bench.monitor --raw --format=s16le --rate=48000 --channels=1 --latency-msec=5 >"$file" &
  sound_pids+=($!)
  sleep 0.5
}

use_sound() {
  local driver=$1 file=$2
  sound_cleanup
  : >"$file"
  case "$driver" in
    disk)
      # The driver starts its file afresh whenever the device opens again (after a rest): it
      # writes into a pipe instead, whose reader appends everything to FILE.
      rm -f "$work/disk.fifo"
      mkfifo "$work/disk.fifo"
      setsid bash -c 'while :; do cat "$1"; done >>"$2"' reader "$work/disk.fifo" "$file" &
      sound_pids+=($!)
      sound_env=(SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=5 SDL_DISKAUDIOFILE="$work/disk.fifo")
      ;;
    pulseaudio)
      export XDG_RUNTIME_DIR="$work/pulse-run" HOME="$work/pulse-home"
      mkdir -p "$XDG_RUNTIME_DIR" "$HOME" && chmod 700 "$XDG_RUNTIME_DIR"
      setsid pulseaudio -n --daemonize=no --exit-idle-time=-1 --disallow-exit --log-target=stderr \
        -L "module-native-protocol-unix" -L "module-null-sink sink_name=bench rate=48000 norewinds=1" \
        2>"$work/pulseaudio.log" &
      sound_pids+=($!)
      record_monitor "$file"
      sound_env=(SDL_AUDIODRIVER=pulseaudio XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" HOME="$HOME")
      ;;
    pipewire)
      export XDG_RUNTIME_DIR="$work/pipewire-run" HOME="$work/pipewire-home"
      mkdir -p "$XDG_RUNTIME_DIR" "$HOME" && chmod 700 "$XDG_RUNTIME_DIR"
      setsid dbus-run-session -- bash -c 'pipewire & sleep 0.5; wireplumber & pipewire-pulse & wait' \
        >"$work/pipewire.log" 2>&1 &
      sound_pids+=($!)
      for _ in $(seq 100); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
      pactl load-module module-null-sink sink_name=bench rate=48000 >/dev/null
      record_monitor "$file"
      sound_env=(SDL_AUDIODRIVER=pipewire XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" HOME="$HOME")
      ;;
  esac
}
