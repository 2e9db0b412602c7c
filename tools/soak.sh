#!/usr/bin/env bash
# Random headless runs of the built program, each checked for a clean end (see bench/soak.cpp).
#   bash tools/soak.sh [BUILD_DIR] [RUNS] [KEYS_PER_RUN]
# In a sanitizer build the runs are checked by AddressSanitizer and LeakSanitizer too.
set -euo pipefail
# On a failure, say which step it was.
trap 'echo "soak.sh: failed (status $?): $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-1000}
keys=${3:-2000}
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp" \
  "$build/soak" --runs "$runs" --keys "$keys" --binary "$build/kavorimentas"
