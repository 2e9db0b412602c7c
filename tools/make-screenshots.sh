#!/usr/bin/env bash
# Makes the README's screenshots with the headless host: the title screen and a game in play.
# Usage: tools/make-screenshots.sh [BUILD_DIR]   (default: build)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cd "$project_root"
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
