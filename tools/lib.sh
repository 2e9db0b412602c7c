# What the project's scripts share; sourced by every script in tools/ and by bench/xvfb.sh:
#   source "$(dirname "$0")/lib.sh"
# It names the failing step of a script that fails, and gives:
#   project_root           the source tree this file is in
#   project_version        the version, from project() in CMakeLists.txt
#   sanitizer_environment  the AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer
#                          options of every run of a sanitizer build: env "${sanitizer_environment[@]}" ...
#   start_xvfb             a virtual X server on a display of its own (see below)

# On a failure, say which step it was: "test.sh: failed (status 2): cmake --build build".
trap 'echo "${0##*/}: failed (status $?): $BASH_COMMAND" >&2' ERR

project_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
project_version=$(sed -n 's/^project(kavorimentas VERSION \([0-9.]*\).*/\1/p' "$project_root/CMakeLists.txt")

# Leaks are errors, and every finding stops the run with its stack, so that no report scrolls
# past; the suppressions are those of libraries outside the project (tests/lsan.supp).
sanitizer_environment=(
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  LSAN_OPTIONS=suppressions="$project_root/tests/lsan.supp"
)

# start_xvfb [SCREEN] [LOG]: starts Xvfb with one screen (default 1024x768x24), its output into
# LOG (default: none), on a display it chooses itself (-displayfd: no other server's lock file
# or socket can make two runs share one), and waits until it answers. Sets display (":N") and
# xvfb_pid; stopping it is the caller's (kill "$xvfb_pid"), on every way out. Fails with one
# line when the server does not start or does not answer.
start_xvfb() {
  local screen=${1:-1024x768x24} log=${2:-/dev/null} fifo number
  fifo=$(mktemp -u "${TMPDIR:-/tmp}/kavorimentas-displayfd.XXXXXX")
  mkfifo "$fifo"
  Xvfb -displayfd 3 -noreset -screen 0 "$screen" -nolisten tcp > "$log" 2>&1 3> "$fifo" &
  xvfb_pid=$!
  # The server writes its display's number once it listens, and closes the pipe if it dies.
  if ! read -r number < "$fifo"; then
    rm -f "$fifo"
    echo "the X server did not start${2:+ (see $log)}" >&2
    return 1
  fi
  rm -f "$fifo"
  display=:$number
  for _ in $(seq 100); do
    if xdpyinfo -display "$display" > /dev/null 2>&1; then return 0; fi
    sleep 0.1
  done
  echo "the X server on $display does not answer" >&2
  return 1
}
