#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (in build-fuzz) and runs each one for SECONDS
# (default 300), several at once where the machine has the cores. The seed corpora in
# tests/fuzz/corpus stay as they are: each run grows a copy in build-fuzz/corpus. Seeds the
# tests made (KAVORIMENTAS_SEED_DIR=build-fuzz/seeds) are read too. A failing input is kept in
# build-fuzz/artifacts and the script exits with status 1.
#   [WORKERS=N] [JOBS=N] bash tools/fuzz.sh [SECONDS] [TARGET...]
# WORKERS runs each target in that many processes at once (libFuzzer's fork mode; default 1);
# JOBS is the build's parallel jobs. Without clang or libFuzzer it says so and does nothing.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cd "$project_root"
seconds=${1:-300}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(picture psf melody script command_line replay)

if ! command -v clang++ >/dev/null ||
   ! ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1; then
  echo "fuzz: clang++ or libFuzzer is not installed; fuzzing skipped"
  exit 0
fi

build=build-fuzz
cmake --preset fuzz >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target fuzz_targets >/dev/null

# Each target takes WORKERS cores: half the machine in all (one target at least), so that the
# rest stays usable.
workers=${WORKERS:-1}
parallel=$(( $(nproc) / 2 / workers ))
[ "$parallel" -ge 1 ] || parallel=1
[ "$workers" -gt 1 ] || [ "$parallel" -ge 2 ] || parallel=2
mkdir -p "$build/artifacts" "$build/logs"

run_target() {
  local target=$1 corpus="$build/corpus/$1" seeds=("tests/fuzz/corpus/$1") fork=()
  mkdir -p "$corpus"
  [ ! -d "$build/seeds/$target" ] || seeds+=("$build/seeds/$target")
  [ "$workers" -le 1 ] || fork=(-fork="$workers")
  env "${sanitizer_environment[@]}" \
    "$build/${target}_fuzz" "${fork[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/${target}-" "$corpus" "${seeds[@]}" \
    >"$build/logs/$target.log" 2>&1
}

pids=()
names=()
for target in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do sleep 1; done
  run_target "$target" &
  pids+=($!)
  names+=("$target")
done

failed=0
for i in "${!pids[@]}"; do
  target=${names[$i]}
  log="$build/logs/$target.log"
  if wait "${pids[$i]}"; then
    # A single process states its count at the end; in fork mode each report line starts with it.
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    [ -n "$runs" ] || runs=$(sed -n 's/^#\([0-9]*\): cov:.*/\1/p' "$log" | tail -1)
    echo "fuzz: $target: ${runs:-?} executions in ${seconds} s, no failure"
  else
    failed=1
    echo "fuzz: $target FAILED; the end of its log ($log):"
    tail -n 40 "$log"
  fi
done
exit "$failed"
