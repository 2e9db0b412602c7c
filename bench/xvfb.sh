# Sourced by the window benchmarks: starts a virtual X server on a display it chooses itself
# (-displayfd, so no other server's lock file or socket can make two runs share one), waits until
# it answers, and stops it (and removes the scratch folder) when the script exits.
# Sets: display, work. A script may set `game` to a process that is also to be stopped, and
# `xvfb_screen` (before sourcing) to a screen other than 1024x768x24.
work=$(mktemp -d)
mkfifo "$work/displayfd"
Xvfb -displayfd 3 -noreset -screen 0 "${xvfb_screen:-1024x768x24}" -nolisten tcp >/dev/null 2>&1 3>"$work/displayfd" &
xvfb=$!
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
read -r number <"$work/displayfd" || { echo "the X server did not start" >&2; exit 1; }
display=":$number"
for _ in $(seq 100); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
