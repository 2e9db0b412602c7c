#!/usr/bin/env bash
# The Windows build's test, under Wine on this machine: builds both packages (tools/build-windows.sh)
# and the Linux game, then checks, each a case of its own:
#   headless   the Windows game, unpacked from the zip into a read-only folder whose path has an
#              umlaut and a space, plays the fixed scripts (tests/web/walk.txt, tests/windows/*.txt)
#              with the same shots, trace, sound file, output and status as the Linux game
#   names      the Windows game replays recordings with the hostile shot names of
#              tests/host/files/hostile_file_names.txt: each refused or written by Windows' rules
#   window     a window under Xvfb takes keys from xdotool through a match to its result, and
#              Alt+E ends it with the closing notice and status 0 (its recording, replayed by the
#              Linux game, shows the result screen last)
#   installer  setup.exe /S refuses a folder holding a player's file, installs into a fresh Wine
#              prefix (the installed game plays to the title shot), upgrades in place, refuses a
#              second folder; the uninstaller removes exactly its files, the player's stay
# Prints "windows: N passed, N failed"; fails if any failed.
#   tools/test-windows.sh [--no-install]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cd "$(dirname "$0")/.."
root=$PWD
if [ "${1:-}" != "--no-install" ]; then
  bash tools/install-deps.sh --windows
  bash tools/install-deps.sh --test
fi
# Nothing the test starts reads its input, and Wine must not find a terminal there: when any of
# a program's standard handles is one, Wine gives the program a console of its own on that
# terminal, and the game, alone on a console, takes itself for a program started from Explorer.
exec </dev/null
jobs=${JOBS:-$(nproc)}
# Nothing but the window case shows anything, and that on an X server of its own.
unset DISPLAY WAYLAND_DISPLAY
version=$project_version

JOBS=$jobs bash tools/build-windows.sh --no-install
cmake --preset plain >/dev/null
cmake --build build -j "$jobs" --target kavorimentas pictures
linux=$root/build/kavorimentas

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  wineserver -k 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# A Wine prefix of the test's own, made once (about 10 s), with no Wine messages in the output.
# Without a sound card Wine's sound drivers only complain, and the game plays silently without
# them; Wine's menu builder would copy the Start menu entry into this machine's own menus.
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv,winemenubuilder.exe=d"
wineboot -i > "$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log" >&2; exit 1; }
wineserver -w
user_dir=$(ls -d "$WINEPREFIX/drive_c/users/"*/ | grep -v '/Public/$' | head -1)

passed=0
failed=0
check() {  # NAME RESULT
  if [ "$2" = ok ]; then
    passed=$((passed + 1)); echo "windows: $1 ... ok"
  else
    failed=$((failed + 1)); echo "windows: $1 ... FAILED: $2"
  fi
}

# One run of a script by both games; everything they write must be the same bytes.
same_run() {  # SCRIPT
  local script=$1 name out status
  name=$(basename "$script" .txt)
  out=$work/runs/$name
  mkdir -p "$out/linux" "$out/windows"
  cp "$script" "$work/runs/$name.txt"
  status=0
  (cd "$work/runs" && "$linux" --headless --script "$name.txt" --shots "$name/linux" \
     --trace "$name/linux/trace.txt" --wav "$name/linux/sound.wav" > "$name/linux/stdout" 2>&1) || status=$?
  echo "$status" > "$out/linux/status"
  status=0
  (cd "$work/runs" && wine "$game" --headless --script "$name.txt" --shots "$name/windows" \
     --trace "$name/windows/trace.txt" --wav "$name/windows/sound.wav" > "$name/windows/stdout" 2>&1) || status=$?
  echo "$status" > "$out/windows/status"
  if [ "$(ls "$out/linux" | wc -l)" -lt 5 ]; then
    echo "the Linux run made no shot"
  elif diff -r "$out/linux" "$out/windows" > "$out/diff" 2>&1; then
    echo ok
  else
    head -5 "$out/diff"
  fi
}

# The zip, unpacked where a path has an umlaut and a space, and made read-only.
portable="$work/Spiele für Jörg"
mkdir -p "$portable"
unzip -q "build-windows/kavorimentas-$version-win64.zip" -d "$portable"
chmod -R a-w "$portable"
game="$portable/kavorimentas/kavorimentas.exe"
mkdir -p "$work/runs"
for script in tests/web/walk.txt tests/windows/*.txt; do
  check "headless $(basename "$script") from the zip is the Linux run" "$(same_run "$script")"
done

# A game the case gave up on is still running under Wine (the shell that started it was only
# its parent), and the next case's `wineserver -w` would wait for it for ever.
end_wine_programs() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
}

# The table of hostile shot names (tests/host/files/hostile_file_names.txt, Windows' column): the
# Windows game replays a recording holding each; a refused name is no entry and makes no file,
# an accepted one is a shot in the shots folder, and no shot appears anywhere else.
hostile_names_case() {
  local base=tests/fuzz/corpus/replay/title.rec row=0 linux_verdict verdict escaped name dir status
  mkdir -p "$work/names"
  touch "$work/names/.start"
  while read -r linux_verdict verdict escaped; do
    case $linux_verdict in '#'*|'') continue ;; esac
    row=$((row + 1))
    name=$(printf '%b' "$escaped")
    dir=$work/names/$row
    mkdir -p "$dir/shots"
    # Through the environment: awk -v would read the backslashes as escapes.
    SHOT="shot $name" awk '{ print } /^poll 53$/ && !done { print ENVIRON["SHOT"]; done = 1 }' "$base" > "$dir/evil.rec"
    status=0
    (cd "$dir" && wine "$game" --headless --replay evil.rec --shots shots > out 2>&1) || status=$?
    if [ "$verdict" = ok ]; then
      [ "$status" = 0 ] || { echo "'$escaped' accepted, but status $status: $(head -2 "$dir/out")"; return; }
      [ -f "$dir/shots/${name%.png}.png" ] || { echo "'$escaped': no shot in the shots folder"; return; }
    else
      [ "$status" = 1 ] && grep -q 'line 14: not an entry: shot ' "$dir/out" \
        || { echo "'$escaped' not refused as no entry (status $status): $(head -2 "$dir/out")"; return; }
      [ -z "$(ls -A "$dir/shots")" ] || { echo "'$escaped' refused, but a shot was made"; return; }
    fi
  done < tests/host/files/hostile_file_names.txt
  local stray
  stray=$(find "$work" "$WINEPREFIX" -newer "$work/names/.start" -name '*.png' -not -path "$work/names/*/shots/*" | head -3)
  [ -z "$stray" ] || { echo "a shot outside its folder: $stray"; return; }
  [ "$row" -gt 30 ] || { echo "only $row names in the table"; return; }
  echo ok
}
check "hostile shot names in a recording keep to the shots folder by Windows' rules" "$(hostile_names_case)"

# The window: keys from xdotool through a match, then Alt+E.
window_case() {
  local display window status=0 keys
  # A free display number, as the server itself finds one.
  start_xvfb 1280x1024x24 "$work/xvfb.log" 2> /dev/null || { echo "no X server: $(tail -n 2 "$work/xvfb.log")"; return; }
  (cd "$work" && DISPLAY=$display wine "$game" --record window.rec > window.out 2>&1; echo $? > window.status) &
  window=
  for _ in $(seq 150); do
    window=$(DISPLAY=$display xdotool search --name 'Kavorimentas' 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.2
  done
  if [ -z "$window" ]; then
    end_wine_programs
    echo "no window on $display; the game said: $(tail -n 2 "$work/window.out" | tr '\n' ' ')the X server said: $(tail -n 2 "$work/xvfb.log" | tr '\n' ' ')"
    return
  fi
  type_keys() {  # DELAY KEY...
    local delay=$1; shift
    for key in "$@"; do
      DISPLAY=$display xdotool key --clearmodifiers "$key" 2>/dev/null
      sleep "$delay"
    done
  }
  sleep 2
  # No window manager: the window is given the keyboard directly.
  DISPLAY=$display xdotool windowfocus --sync "$window" 2>/dev/null
  type_keys 0.3 Right Right Return
  sleep 2
  type_keys 3 a 3
  sleep 1
  for _ in 1 2 3 4; do type_keys 1.2 1 2 3 4 5 6 7 8 9; done
  sleep 6
  type_keys 1 alt+e
  for _ in $(seq 100); do [ -f "$work/window.status" ] && break; sleep 0.2; done
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=
  if [ ! -f "$work/window.status" ]; then end_wine_programs; echo "the game did not end"; return; fi
  status=$(cat "$work/window.status")
  if [ "$status" != 0 ]; then echo "status $status: $(head -3 "$work/window.out")"; return; fi
  if ! grep -q "Unsere aktuelle Freeware" "$work/window.out"; then echo "no closing notice"; return; fi
  # The recording's last screen is the result with the question; its two text lines are the
  # same for any result but their first one, so the question's line is compared.
  mkdir -p "$work/replay"
  if ! "$linux" --headless --replay "$work/window.rec" --shots "$work/replay" > "$work/replay.out" 2>&1; then
    echo "the recording does not replay: $(tail -2 "$work/replay.out")"; return
  fi
  keys=$(grep -c '^key' "$work/window.rec" || true)
  if ! cmp -s <(convert "$work/replay/final.png" -crop 640x24+0+408 +repage rgb:-) \
              <(convert "$work/runs/match/linux/result.png" -crop 640x24+0+408 +repage rgb:-); then
    echo "the last screen of the window ($keys keys) is not the result's question"; return
  fi
  echo ok
}
# Run in this shell, not in a command substitution, so that the X server it starts is the one
# the cleanup ends on every way out.
window_case > "$work/window.result" || true
check "window under Wine and Xvfb plays a match by keys to its result, Alt+E ends it" "$(cat "$work/window.result")"

# The installer, silently, for the prefix's user: it touches only its own files. A folder that
# holds a player's file is refused; the default folder is installed into, and the installed game
# plays; an upgrade goes in place, removes what only the earlier version had and keeps the
# player's files; a second folder is refused while the first install is there; the uninstaller
# removes exactly the files of its list, however that list was edited, and the entries.
setup_exe=$root/build-windows/kavorimentas-$version-setup.exe
installed="$user_dir/AppData/Local/Programs/Kavorimentas"
menu="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Kavorimentas.lnk"
player_dir=$WINEPREFIX/drive_c/Spiele
setup() {  # ARGUMENT...: the installer's status, its output in setup.out
  local status=0
  wine "$setup_exe" /S "$@" > "$work/setup.out" 2>&1 || status=$?
  wineserver -w
  return "$status"
}

refused_folder_case() {
  local status=0
  mkdir -p "$player_dir"
  echo "Meine eigene Liesmich" > "$player_dir/README.txt"
  setup '/D=C:\Spiele' || status=$?
  [ "$status" = 2 ] || { echo "a folder holding README.txt was not refused (status $status)"; return; }
  grep -q 'C:\\Spiele ist nicht leer' "$work/setup.out" || { echo "the refusal does not say why: $(head -c 300 "$work/setup.out")"; return; }
  [ "$(ls -A "$player_dir")" = README.txt ] || { echo "the refused folder holds: $(ls -A "$player_dir" | tr '\n' ' ')"; return; }
  [ "$(cat "$player_dir/README.txt")" = "Meine eigene Liesmich" ] || { echo "the player's README.txt was changed"; return; }
  echo ok
}
check "installer refuses a folder that holds a player's file and leaves it as it was" "$(refused_folder_case)"

installer_case() {
  setup || { echo "setup failed (status $?): $(head -c 300 "$work/setup.out")"; return; }
  [ -f "$installed/kavorimentas.exe" ] || { echo "nothing installed in $installed"; return; }
  [ -f "$installed/fonts/default8x16.psf.gz" ] || { echo "no fonts installed"; return; }
  [ -f "$installed/installed-files.txt" ] || { echo "no list of installed files"; return; }
  [ -f "$menu" ] || { echo "no Start menu entry"; return; }
  mkdir -p "$work/installed"
  printf 'wait 1\nshot title\n' > "$work/installed/title.txt"
  (cd "$work/installed" && wine "$installed/kavorimentas.exe" --headless --script title.txt > out 2>&1) \
    || { echo "the installed game failed: $(head -2 "$work/installed/out")"; return; }
  cmp -s "$work/installed/title.png" "$work/runs/walk/linux/title-first.png" \
    || { echo "the installed game's title shot is not the Linux one"; return; }
  echo ok
}
check "installer installs silently into its default folder, the installed game plays" "$(installer_case)"

upgrade_case() {
  # The player's files beside the game's, and a file that only an earlier version installed.
  echo "Notizen" > "$installed/Meine Notizen.txt"
  mkdir -p "$installed/fonts/eigene"
  echo "Schrift" > "$installed/fonts/eigene/meine.psf"
  echo "alt" > "$installed/old-version.dll"
  printf 'old-version.dll\r\n' >> "$installed/installed-files.txt"
  setup || { echo "the upgrade failed (status $?): $(head -c 300 "$work/setup.out")"; return; }
  [ -f "$installed/kavorimentas.exe" ] || { echo "the upgrade left no game"; return; }
  [ ! -e "$installed/old-version.dll" ] || { echo "the upgrade left the earlier version's old-version.dll"; return; }
  [ "$(cat "$installed/Meine Notizen.txt" "$installed/fonts/eigene/meine.psf" 2>/dev/null)" = "$(printf 'Notizen\nSchrift')" ] \
    || { echo "the upgrade changed the player's files"; return; }
  echo ok
}
check "installer upgrades in place, keeping the player's files" "$(upgrade_case)"

second_folder_case() {
  local status=0
  # No space in it: Wine quotes an argument that has one, and NSIS takes /D= only unquoted.
  setup '/D=C:\Zweiter-Ordner' || status=$?
  [ "$status" = 2 ] || { echo "a second folder was not refused (status $status)"; return; }
  grep -q 'schon in .*Kavorimentas installiert' "$work/setup.out" || { echo "the refusal does not name the first install: $(head -c 300 "$work/setup.out")"; return; }
  [ ! -e "$WINEPREFIX/drive_c/Zweiter-Ordner" ] || { echo "the refused second folder was made"; return; }
  [ -f "$menu" ] && [ -f "$installed/kavorimentas.exe" ] || { echo "the refusal touched the first install"; return; }
  echo ok
}
check "installer refuses a second folder beside the first install" "$(second_folder_case)"

uninstall_case() {
  local left
  # A list edited by hand names files outside the folder: those are passed over.
  printf '..\\..\\..\\..\\..\\..\\Spiele\\README.txt\r\nC:\\Spiele\\README.txt\r\n*\r\n' >> "$installed/installed-files.txt"
  wine "$installed/uninstall.exe" /S > "$work/uninstall.out" 2>&1 || { echo "uninstall failed (status $?)"; return; }
  wineserver -w
  left=$(cd "$installed" 2>/dev/null && find . | LC_ALL=C sort | tr '\n' ' ')
  [ "$left" = ". ./Meine Notizen.txt ./fonts ./fonts/eigene ./fonts/eigene/meine.psf " ] \
    || { echo "the uninstaller left in its folder: $left"; return; }
  [ -f "$player_dir/README.txt" ] || { echo "the uninstaller removed a file outside its folder"; return; }
  [ ! -e "$menu" ] || { echo "the uninstaller left the Start menu entry"; return; }
  if grep -qi 'kavorimentas' "$WINEPREFIX/user.reg"; then echo "the uninstaller left registry keys"; return; fi
  echo ok
}
check "uninstaller removes exactly the installed files and entries, the player's files stay" "$(uninstall_case)"

echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
