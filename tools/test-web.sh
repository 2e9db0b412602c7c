#!/usr/bin/env bash
# The browser test: builds the web page and the native game (whose headless runs give the
# reference shots and traces), then plays the page in Debian's headless chromium, driven by
# playwright-core from npm (tests/web/). Prints "web: N passed, N failed"; fails if any failed.
#   tools/test-web.sh [--no-install]
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cd "$project_root"
if [ "${1:-}" != "--no-install" ]; then
  bash tools/install-deps.sh --web
fi
jobs=${JOBS:-$(nproc)}

cmake --preset plain >/dev/null
cmake --build build -j "$jobs" --target kavorimentas final_shot pictures
JOBS=$jobs bash tools/build-web.sh

# playwright-core only: it never downloads a browser of its own; the test uses Debian's chromium.
(cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
node tests/web/web_test.js "$PWD/build-web/site" "$PWD/build" "$work"
