#!/usr/bin/env bash
# Installs what the game needs (only what is missing), builds it and starts it in a window.
# Once everything is installed and built, a start asks for no password and takes a moment.
set -euo pipefail
# On a failure, say which step it was.
trap 'echo "play.sh: failed (status $?): $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
# Configured once; later starts only bring the build up to date (tools/test.sh may have
# configured the same folder with the tests on, which stays so).
if [ ! -f build/CMakeCache.txt ]; then cmake -S . -B build -DKAVORIMENTAS_TESTS=OFF; fi
cmake --build build -j "$(nproc)" --target kavorimentas
exec ./build/kavorimentas "$@"
