#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (in build-fuzz) and runs each one for SECONDS
# (default 300), several at once where the machine has the cores. The seed corpora in
# tests/fuzz/corpus stay as they are: each run grows a copy in build-fuzz/corpus. A failing
# input is kept in build-fuzz/artifacts and the script exits with status 1.
#   bash tools/fuzz.sh [SECONDS] [TARGET...]
# Without clang or libFuzzer it says so and does nothing.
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
cmake --build "$build" -j "$(nproc)" --target fuzz_targets >/dev/null

# Each target takes one core: half the machine (two at least), so that the rest stays usable.
parallel=$(( $(nproc) / 2 ))
[ "$parallel" -ge 2 ] || parallel=2
mkdir -p "$build/artifacts" "$build/logs"

run_target() {
  local target=$1 corpus="$build/corpus/$1"
  mkdir -p "$corpus"
  env "${sanitizer_environment[@]}" "$build/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/${target}-" "$corpus" "tests/fuzz/corpus/$target" \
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
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    echo "fuzz: $target: ${runs:-?} executions in ${seconds} s, no failure"
  else
    failed=1
    echo "fuzz: $target FAILED; the end of its log ($log):"
    tail -n 40 "$log"
  fi
done
exit "$failed"
