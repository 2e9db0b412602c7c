#!/usr/bin/env bash
# Makes tests/web/window.rec anew: a short session in the window (the title, its explanation
# page, START, the beginner level, a stone, Alt+E), with four F12 shots, recorded by
# `kavorimentas --record` under Xvfb with keys from xdotool. A recording belongs to the version
# that made it: make it again when the game's path through these keys changes.
#   tests/web/make_window_recording.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: make_window_recording.sh BUILD_DIR}" && pwd)
out="$(cd "$(dirname "$0")" && pwd)/window.rec"
work=$(mktemp -d)
trap 'kill "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")" HOME="$work" XDG_CONFIG_HOME="$work/.config" SDL_AUDIODRIVER=dummy
"$build/kavorimentas" --record "$work/window.rec" >/dev/null &
game=$!
window=$(xdotool search --sync --onlyvisible --name Kavorimentas | head -1)
xdotool windowfocus --sync "$window" || true
sleep 2
while read -r key pause; do
  xdotool key --window "$window" "$key"
  sleep "$pause"
done <<'KEYS'
F12 0.5
Right 0.4
Right 0.4
Return 1.5
F12 0.3
Return 0.5
Right 0.4
Return 5.5
F12 0.3
a 4.5
3 5
5 1
F12 0.3
alt+e 2
KEYS
wait "$game"
cp "$work/window.rec" "$out"
echo "make_window_recording: $out ($(grep -c '^key ' "$out") keys, $(grep -c '^shot ' "$out") shots)"
