#!/usr/bin/env bash
# Checks which way the includes of src/ point: the game includes no host, the platform neither
# game nor host, no service folder of src/host includes the session or a host folder, the
# session (which wraps a host's services) includes no host, no host folder includes another
# host, and no two folders include each other round a circle. Prints each folder's includes of
# other folders; exits 1 on the first rule broken.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cd "$project_root"

# Each edge "FROM TO": a file of folder FROM includes a header of folder TO (the folders of
# src/, and those of src/host/ each a folder of its own; src/host's own files are "host").
edges=$(
  git ls-files 'src/*.cpp' 'src/*.h' | while read -r file; do
    from=$(echo "$file" | cut -d/ -f2)
    if [ "$from" = host ]; then
      part=$(echo "$file" | cut -d/ -f3)
      case "$part" in *.cpp | *.h) from=host ;; *) from=host/$part ;; esac
    fi
    sed -n 's/^#include "\([a-z_]*\)\/\([a-z_]*\)[/.].*/\1 \2/p' "$file" | while read -r top sub; do
      to=$top
      [ "$top" = host ] && { [ -d "src/host/$sub" ] && to=host/$sub || to=host; }
      [ "$to" != "$from" ] && echo "$from $to"
    done
  done | sort -u
)
echo "$edges" | awk '{ print "  " $1 " -> " $2 }'

fail() {
  echo "check-includes.sh: $1" >&2
  exit 1
}
services="host/clock host/screen host/speaker host/keyboard host/log host/exit host/files host/browser"
hosts="host/headless host/window host/web host/program"
game="game match board opponent screens"
while read -r from to; do
  case " $game platform " in *" $from "*) case "$to" in host*) fail "$from includes $to: the game and the platform include no host" ;; esac ;; esac
  if [ "$from" = platform ]; then
    case " $game " in *" $to "*) fail "platform includes $to: the platform knows nothing of the game" ;; esac
  fi
  case " $services " in *" $from "*) case " $hosts host/session " in *" $to "*) fail "$from includes $to: a service includes no host" ;; esac ;; esac
  if [ "$from" = host/session ]; then
    case " $hosts " in *" $to "*) fail "host/session includes $to: the session includes no host" ;; esac
  fi
  case " $hosts " in *" $from "*) case " $hosts " in *" $to "*) [ "$from" = host/program ] || fail "$from includes $to: a host includes no other host" ;; esac ;; esac
done <<< "$edges"

# A circle: a folder that reaches itself through the edges.
for start in $(echo "$edges" | awk '{ print $1 }' | sort -u); do
  reached=" "
  frontier=$start
  while [ -n "$frontier" ]; do
    next=""
    for node in $frontier; do
      for to in $(echo "$edges" | awk -v n="$node" '$1 == n { print $2 }'); do
        [ "$to" = "$start" ] && fail "a circle through $start"
        case "$reached" in *" $to "*) ;; *) reached="$reached$to "; next="$next $to" ;; esac
      done
    done
    frontier=$next
  done
done
echo "check-includes.sh: nothing includes upward, no circle"
