# Sourced by the window benchmarks: starts a virtual X server on a display it chooses itself
# (-displayfd, so no other server's lock file or socket can make two runs share one), waits until
# it answers, and stops it (and removes the scratch folder) when the script exits.
# Sets: display, work. A script may set `game` to a process that is also to be stopped, and
# `xvfb_screen` (before sourcing) to a screen other than 1024x768x24.
work=$(mktemp -d)
source "$(dirname "${BASH_SOURCE[0]}")/../tools/lib.sh"
xvfb=""
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb "${xvfb_screen:-1024x768x24}" || { xvfb=${xvfb_pid:-}; exit 1; }
xvfb=$xvfb_pid
