#!/usr/bin/env bash
# The page's sound two ways (bench/audio_paths.js): builds the C++ tone renderer as a wasm module
# of its own with Debian's emscripten, puts it beside the two test pages and the page's own
# speaker, and measures both in headless chromium. Prints figures only.
set -euo pipefail
trap 'echo "audio_paths.sh: failed (status $?): $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
emcc -O2 -std=c++20 -Isrc bench/audio_paths/tone_renderer_exports.cpp src/host/speaker/tone_renderer.cpp \
  --no-entry -sSTANDALONE_WASM -o "$folder/tone_renderer.wasm"
cp bench/audio_paths/*.html bench/audio_paths/*.js src/host/browser/browser_audio.js "$folder/"
(cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
node bench/audio_paths.js "$folder"
