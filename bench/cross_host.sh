#!/usr/bin/env bash
# The same keys at the same times in the window, headless and in the web page: do the game's
# events come at the same times? Plays a fixed set of keys into the window (through XTest, with
# --record), takes from the recording the moment each key reached the game and the window's time
# of day at start, then runs headless with those keys at those moments (shifted by the start's
# fraction of a second, so that the clock ticks fall alike), and plays them into the page in
# headless chromium at the same moments of its run, begun at the window's time of day
# (bench/cross_host_page.js); compares every trace event's time with the window's. Prints
# figures; judges nothing.
#   bench/cross_host.sh [build folder [page folder]]   (CROSS_HOST_KEEP=DIR keeps the runs' files there,
#                                                      CROSS_HOST_PATH=match|pages|again picks the keys)
# The page folder is a finished page (build-web/site by default, made by tools/build-web.sh);
# without one, the page is left out.
set -euo pipefail
build=$(realpath "${1:-build}")
bench=$(realpath "$(dirname "$0")")
site=$(realpath -m "${2:-$bench/../build-web/site}")
source "$(dirname "$0")/xvfb.sh"
# Key names for the headless script and for xdotool, and the pause before each, in seconds, by
# path (CROSS_HOST_PATH): "match" (the default), the title's menu and START's flash, the sound
# switched off and on, level and games, a game's moves; "pages", the explanation and information
# pages left by a key, then a beginner's match with the sound switched off and on, left by Alt+E;
# "again", the explanation page, then an expert's match, the sound switched off and on, to its
# result, played again (J) and left by Alt+E during the next match.
case "${CROSS_HOST_PATH:-match}" in
  match)
    keys=(right:Right:2 right:Right:0.4 enter:Return:0.4 alt+s:alt+s:1.5 e:e:1.2 alt+s:alt+s:1.5 3:3:1.3
          5:5:3 1:1:2.5 9:9:2.5 3:3:2.5 7:7:2.5 2:2:2.5 8:8:2.5 4:4:2.5 6:6:2.5 alt+e:alt+e:6) ;;
  pages)
    keys=(enter:Return:2 x:x:3.1 right:Right:1 enter:Return:0.5 x:x:3.3 right:Right:1 enter:Return:0.5
          alt+s:alt+s:1.5 a:a:1.2 alt+s:alt+s:1.5 3:3:1.3
          5:5:2.5 1:1:2.5 9:9:2.5 3:3:2.5 7:7:2.5 2:2:2.5 8:8:2.5 4:4:2.5 6:6:2.5
          5:5:2.5 1:1:2.5 9:9:2.5 3:3:2.5 7:7:2.5 alt+e:alt+e:8) ;;
  again)
    keys=(enter:Return:1.5 x:x:2.2 right:Right:0.6 right:Right:0.4 enter:Return:0.4
          alt+s:alt+s:1.5 e:e:1.2 alt+s:alt+s:1.5 3:3:1.2
          5:5:2.5 1:1:2.5 9:9:2.5 3:3:2.5 7:7:2.5 2:2:2.5 8:8:2.5 4:4:2.5 6:6:2.5 5:5:2.5 1:1:2.5
          9:9:2.5 j:j:8 3:3:3 5:5:2.5 alt+e:alt+e:2.5) ;;
  *) echo "cross_host.sh: no path named ${CROSS_HOST_PATH}: match, pages or again" >&2; exit 2 ;;
esac
cd "$work"
# The sound goes to a scratch file of the disk driver (newer SDL refuses /dev/null, which is no
# regular file).
env -u SDL_VIDEODRIVER DISPLAY="$display" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/window.sound" \
  "$build/kavorimentas" --record window.rec >window.out 2>&1 &
game=$!
for _ in $(seq 100); do grep -q '^trace mode title' window.rec 2>/dev/null && break; sleep 0.1; done
window=$(DISPLAY="$display" timeout 20 xdotool search --sync --pid "$game" | head -1 || true)
if [ -z "$window" ]; then
  echo "cross_host: the window did not appear; the game said:" >&2
  cat window.out >&2
  exit 1
fi
DISPLAY="$display" xdotool windowfocus --sync "$window"
for entry in "${keys[@]}"; do
  IFS=: read -r _ x_name pause <<<"$entry"
  sleep "$pause"
  DISPLAY="$display" xdotool key "$x_name"
done
wait "$game" || true
game=""
# The driver starts its file afresh at each reopen, so the file may end empty; a driver that
# refused it made the game say so.
if grep -q "no sound device" window.out; then
  echo "cross_host.sh: the disk driver refused its file: $(grep "no sound device" window.out)" >&2
fi

# When each key reached the game: the first clock reading after its `key` entry.
awk '/^start /{print "start", $2} /^key /{k=1} /^now /{if(k){print "key", $2; k=0}}' window.rec >keys.txt
start=$(awk '/^start/{print $2}' keys.txt)
whole=${start%.*}
fraction=$(awk -v s="$start" -v w="$whole" 'BEGIN{printf "%.9f", s-w}')
# The recording counts every key press, an Alt too: a key with Alt reached the game with its
# second entry. The headless script presses each key at that moment, shifted by the fraction.
for entry in "${keys[@]}"; do IFS=: read -r name _ _ <<<"$entry"; echo "$name"; done >names.txt
awk -v f="$fraction" 'NR == FNR { name[++n] = $1; next }
  /^key/ { at[++k] = $2 }
  END {
    i = 0; previous = 0
    for (j = 1; j <= n; ++j) {
      i += (name[j] ~ /^alt\+/) ? 2 : 1
      printf "wait %.6f\npress %s\n", at[i] + f - previous, name[j]
      previous = at[i] + f
    }
    print "wait 5"
  }' names.txt keys.txt >headless.script
# The page's keys at the window's moments of its run.
awk 'NR == FNR { name[++n] = $1; next }
  /^key/ { at[++k] = $2 }
  END { i = 0; for (j = 1; j <= n; ++j) { i += (name[j] ~ /^alt\+/) ? 2 : 1; printf "%.6f %s\n", at[i], name[j] } }' \
  names.txt keys.txt >page.keys
first_key=$(awk '/^key/{print $2; exit}' keys.txt)
hh=$((whole / 3600)); mm=$(((whole % 3600) / 60)); ss=$((whole % 60))
"$build/kavorimentas" --headless --script headless.script --start-time "$(printf '%02d:%02d:%02d' $hh $mm $ss)" \
  --trace headless.trace >/dev/null 2>&1 || true

# Every trace event of the window at its last clock reading, paired in order with the headless
# trace's (shifted back by the fraction); tones compared without their START field.
# An event after a wait happened when the wait ended: at the next clock reading.
awk '/^now /{t=$2; for (i = 1; i <= n; ++i) print t "\t" held[i]; n = 0; waited = 0}
     /^wait /{waited = 1}
     /^trace /{sub(/^trace /, ""); if (waited) held[++n] = $0; else print t "\t" $0}' window.rec >window.events
awk -v f="$fraction" '{t=$1; $1=""; sub(/^ /, ""); printf "%.6f\t%s\n", t - f, $0}' headless.trace >headless.events
compare() {  # name, the other host's events
  paste window.events "$2" | awk -F'\t' -v first="$first_key" -v host="$1" '
    function event(text,   parts) { sub(/ +$/, "", text); split(text, parts, " "); return parts[1] == "tone" ? parts[1] " " parts[2] " " parts[3] : text }
    $1 == "" || $3 == "" || parted { next }
    event($2) != event($4) { parted = 1; printf "the runs part at event %d: window \"%s\", %s \"%s\"\n", NR, $2, host, $4; next }
    $1 + 0 < first + 0 { next }
    {
      d = ($1 - $3) * 1000; if (d < 0) d = -d
      n++; sum += d; if (d > max) max = d; if (d > 1) over++
    }
    END { printf "events after the first key: %d compared; window vs %s: mean %.2f ms, max %.2f ms apart, %d more than 1 ms\n", n, host, (n ? sum / n : 0), max, over }'
}
compare headless headless.events
if [ -f "$site/index.html" ]; then
  # The page's trace is stamped to the microsecond, each event at the time of its step.
  node "$bench/cross_host_page.js" "$site" page.keys "$start" page.events
  compare page page.events
else
  echo "the page is left out: no finished page in $site (tools/build-web.sh makes one)"
fi
[ -n "${CROSS_HOST_KEEP:-}" ] && cp -r "$work/." "$CROSS_HOST_KEEP/" || true
