#!/usr/bin/env bash
# Installs what the game and its tests need, builds everything and runs every test:
# once in a plain build, once under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cd "$project_root"
bash tools/install-deps.sh --test
jobs=$(nproc)

cmake --preset plain
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"

# The page in a real browser (about two and a half minutes: a desktop, a touch phone, offline).
bash tools/test-web.sh --no-install

# The Windows build under Wine: about 2 minutes on two cores, 5 more the first time, when SDL2
# and libpng are built into the cache.
bash tools/test-windows.sh --no-install

cmake --preset sanitize
cmake --build build-sanitize -j "$jobs"
env "${sanitizer_environment[@]}" ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j "$jobs"

# Random runs of the sanitizer build (about 30 s on two cores), then each fuzz target for 30 s.
bash tools/soak.sh build-sanitize 100 1000
bash tools/fuzz.sh 30

# The Debian package, checked as installed (about half a minute).
bash tools/check-package.sh
