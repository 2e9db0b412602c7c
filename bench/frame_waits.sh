#!/usr/bin/env bash
# How late the window's frame waits wake, the Linux window and the Windows exe under Wine in the
# same run, under one virtual X server, measured two ways:
# - the game: the same keys through the same pages (the title, START, a level, a match), each
#   program run with --record. A frame wait is a `wait` entry with a deadline still ahead that
#   the deadline ended (its next clock reading, the `now` entry, is at or after it; one that an
#   event ended earlier, a key's release say, is waited again); its lateness is that reading
#   less the deadline. This is the whole way from the game's wait to its next step, the
#   present before the sleep and the work after it included; the window's first presents, as
#   it is made, come before the first key.
#   Waits for a key, which the window sleeps through until input comes, are left out (see
#   lateness below).
# - the wait alone: bench/frame_timer.cpp, built for both (for Windows:
#   KAVORIMENTAS_BENCH=ON tools/build-windows.sh), with its baseline.
# Prints min/median/max per program; judges nothing.
#   bench/frame_waits.sh [build folder [Windows build folder]]   (FRAME_WAITS_KEEP=DIR keeps the recordings)
# The Windows exe is the stripped one of tools/build-windows.sh, with its fonts beside it. Wine
# uses $WINEPREFIX if set, else a prefix of its own in the scratch folder (about 10 s to make).
set -euo pipefail
build=$(realpath "${1:-build}")
windows=$(realpath "${2:-$(dirname "$0")/../build-windows}")
exec </dev/null  # Wine gives a program on a terminal a console of its own (see tools/test-windows.sh)
source "$(dirname "$0")/xvfb.sh"
export WINEPREFIX=${WINEPREFIX:-$work/prefix} WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv,winemenubuilder.exe=d"
wineboot -i >/dev/null 2>&1
wineserver -w

# Pauses in seconds before each key (xdotool's names): the title's flash, the menu to START, a
# level, then moves, and Alt+E.
keys=(2:Right 0.3:Right 0.3:Return 3:a 3:1 1.2:2 1.2:3 1.2:4 1.2:5 1.2:6 1.2:7 1.2:8 1.2:9 6:alt+e)
play() {  # NAME COMMAND...: one run, its recording in NAME.rec
  local name=$1 window; shift
  # The disk driver writes into a scratch file in the work folder, named relative to it so that
  # the Windows program finds it too (newer SDL refuses /dev/null, which is no regular file).
  (cd "$work" && exec env -u SDL_VIDEODRIVER DISPLAY="$display" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$name.sound" \
     "$@" --record "$name.rec" >"$name.out" 2>&1) &
  game=$!
  for _ in $(seq 150); do
    window=$(DISPLAY="$display" xdotool search --name '^Kavorimentas' 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.2
  done
  [ -n "$window" ] || { echo "$name: no window: $(tail -n 2 "$work/$name.out")" >&2; exit 1; }
  DISPLAY="$display" xdotool windowfocus --sync "$window"
  for entry in "${keys[@]}"; do
    sleep "${entry%%:*}"
    DISPLAY="$display" xdotool key --clearmodifiers "${entry#*:}"
  done
  wait "$game" || true
  game=""
  wineserver -w
  # The driver starts its file afresh at each reopen (a key after a rest, Alt+E too), so the
  # file may end empty; a driver that refused it made the game say so.
  if grep -q "no sound device" "$work/$name.out"; then
    echo "$name: the disk driver refused its file: $(grep "no sound device" "$work/$name.out")" >&2
  fi
}
# A wait for a key is no frame wait: the window sleeps through its deadline until input comes (or
# a second passes), by design, and the recording writes it as a `wait` too. After it the game
# only reads the keys and waits again (at most two quiet polls, nothing else), where after a
# frame wait it goes on with its work: a wait is counted once what follows it shows work.
lateness() {  # NAME
  awk 'function settle() { if (held != "") { if (quiet && polls <= 2) for_key++; else print held }; held = "" }
       /^now /{ t = $2; if (pending) { if (t >= due) { held = (t - due) * 1000 " " keyed; quiet = 1; polls = 0 } else early++ } pending = 0; next }
       /^poll /{ polls += $2; next }
       /^wait /{ settle(); pending = ($2 != "inf" && $2 + 0 > t); due = $2; next }
       { quiet = 0 }
       /^(key|click|close)/{ pending = 0; keyed = 1 }
       END { settle(); print "early", early + 0; print "for_key", for_key + 0 }' "$work/$1.rec" | sort -g |
    awk -v name="$1" '$1 == "early" { early = $2; next } $1 == "for_key" { for_key = $2; next }
      { v[++n] = $1; if ($2 && $1 > keyed_max) keyed_max = $1 }
      END { if (!n) { print name ": no frame waits"; exit }
            m = (n % 2) ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
            printf "game, %-6s %4d frame waits (%d ended early by events, %d waits for a key left out), woke after the deadline: min %.3f ms, median %.3f ms, max %.3f ms (from the first key on %.3f ms)\n", name, n, early, for_key, v[1], m, v[n], keyed_max }'
}
play linux "$build/kavorimentas"
play wine wine "$windows/stage/kavorimentas/kavorimentas.exe"
lateness linux
lateness wine
if [ -n "${FRAME_WAITS_KEEP:-}" ]; then cp "$work"/*.rec "$work"/*.out "$FRAME_WAITS_KEEP/"; fi
DISPLAY="$display" "$build/frame_timer" | sed 's/^/wait alone, linux: /'
if [ -f "$windows/frame_timer.exe" ]; then
  DISPLAY="$display" wine "$windows/frame_timer.exe" | tr -d '\r' | sed 's/^/wait alone, wine:  /'
  wineserver -w
else
  echo "wait alone, wine: no $windows/frame_timer.exe (KAVORIMENTAS_BENCH=ON tools/build-windows.sh makes it)"
fi
