#!/usr/bin/env bash
# The web page's figures in headless chromium: transferred size, load to first frame, processor
# time while waiting for a key (bench/web_bench.js). Builds the page first; prints figures only.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build-web.sh >/dev/null
(cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
node bench/web_bench.js "$PWD/build-web/site"
