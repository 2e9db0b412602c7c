#!/usr/bin/env bash
# Makes the README's screenshots with the headless host: the title screen and a game in play.
# Usage: tools/make-screenshots.sh [BUILD_DIR]   (default: build)
set -euo pipefail
# On a failure, say which step it was.
trap 'echo "make-screenshots.sh: failed (status $?): $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
build=${1:-build}
out=docs/screenshots
mkdir -p "$out"
"$build/kavorimentas" --headless --shots "$out" --script - > /dev/null <<'SCRIPT'
wait 1
shot title
press right
press right
press enter
wait 2
press e
wait 3
press 5
wait 4
press 5
wait 3
press 1
wait 3
shot game
SCRIPT
echo "wrote $out/title.png and $out/game.png"
