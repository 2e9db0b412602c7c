#!/usr/bin/env bash
# Runs one set of headless scripts and replays through two builds of the program and compares
# everything each run gives: shots, trace, sound file, standard output, standard error and exit
# status, byte for byte. The set walks every screen, both levels, every hot key, the curtains
# after a match and a replay with --shot-at.
# Usage: tools/compare-headless.sh OLD_PROGRAM NEW_PROGRAM
# Each program must find its pictures (beside it, or in its data folder).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
if [ $# -ne 2 ]; then
  echo "usage: tools/compare-headless.sh OLD_PROGRAM NEW_PROGRAM" >&2
  exit 2
fi
old=$(realpath "$1")
new=$(realpath "$2")
cd "$project_root"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The scripts: the page's walk (title, both pages, the level question, Alt+S, Alt+E, the
# closing notice), a whole match at each level to the curtains and the question to play again,
# the hot keys inside a game, and Ctrl, Shift and odd keys.
mkdir -p "$work/scripts"
cp tests/web/walk.txt "$work/scripts/walk.txt"
cp tests/windows/match.txt "$work/scripts/beginner.txt"
sed 's/^press a$/press e/' tests/windows/match.txt > "$work/scripts/expert.txt"
cp tests/fuzz/corpus/script/session.txt "$work/scripts/session.txt"
cp tests/fuzz/corpus/script/odd.txt "$work/scripts/odd.txt"
cat > "$work/scripts/hot_keys.txt" <<'SCRIPT'
wait 1
press enter
wait 2
press e
wait 2
press 5
wait 2
press alt+s
wait 0.5
press 1
wait 1
shot sound-off
press alt+s
wait 0.5
press 9
wait 1
press alt+e
wait 2
shot after-alt-e
SCRIPT

# One run: NAME, then the program's arguments; its outputs go to $dir/NAME.
run() {
  local program=$1 dir=$2 name=$3
  shift 3
  mkdir -p "$dir/$name/shots"
  local status=0
  "$program" --headless "$@" --shots "$dir/$name/shots" --trace "$dir/$name/trace" --wav "$dir/$name/sound.wav" \
    > "$dir/$name/stdout" 2> "$dir/$name/stderr" || status=$?
  echo "$status" > "$dir/$name/status"
  # The messages name the folder of the run; the two runs' folders differ only in that.
  sed -i "s#$dir#DIR#g" "$dir/$name/stderr"
}

runs() {
  local program=$1 dir=$2
  for script in "$work"/scripts/*.txt; do
    run "$program" "$dir" "$(basename "$script" .txt)" --script "$script"
  done
  run "$program" "$dir" midnight --script "$work/scripts/walk.txt" --start-time 23:59:58 --locks caps,num
  run "$program" "$dir" missing --script "$work/no-such-script.txt"
  for recording in tests/fuzz/corpus/replay/*.rec; do
    run "$program" "$dir" "replay-$(basename "$recording" .rec)" --replay "$recording" \
      --shot-at key:3 --shot-at time:5
  done
}

runs "$old" "$work/old"
runs "$new" "$work/new"
if diff -r "$work/old" "$work/new"; then
  echo "compare-headless.sh: $(find "$work/old" -type f | wc -l) outputs of $(ls "$work/old" | wc -l) runs the same"
else
  echo "compare-headless.sh: the two programs' outputs differ" >&2
  exit 1
fi
