#!/usr/bin/env bash
# Installs what the game needs (only what is missing), builds it and starts it in a window.
# Once everything is installed and built, a start asks for no password and takes a moment.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cd "$project_root"
bash tools/install-deps.sh
# Configured once; later starts only bring the build up to date (tools/test.sh may have
# configured the same folder with the tests on, which stays so).
if [ ! -f build/CMakeCache.txt ]; then cmake --preset game; fi
cmake --build build -j "$(nproc)" --target kavorimentas
exec ./build/kavorimentas "$@"
