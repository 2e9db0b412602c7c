#!/usr/bin/env bash
# Installs what the game needs, builds it and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -DKAVORIMENTAS_TESTS=OFF
cmake --build build -j "$(nproc)" --target kavorimentas
exec ./build/kavorimentas "$@"
