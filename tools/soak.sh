#!/usr/bin/env bash
# Random headless runs of the built program, each checked for a clean end (see bench/soak.cpp).
#   bash tools/soak.sh [BUILD_DIR] [RUNS] [KEYS_PER_RUN]
# In a sanitizer build the runs are checked by AddressSanitizer and LeakSanitizer too.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cd "$project_root"
build=${1:-build}
runs=${2:-1000}
keys=${3:-2000}
env "${sanitizer_environment[@]}" "$build/soak" --runs "$runs" --keys "$keys" --binary "$build/kavorimentas"
