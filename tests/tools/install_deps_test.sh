#!/usr/bin/env bash
# tools/install-deps.sh against stand-ins for dpkg-query, apt-get, apt-cache, sudo and id, first
# on PATH.
# They record each call in a log and keep the "installed" packages in a file, so that each
# case checks which apt calls the script made, with which names, and what it said.
#   bash tests/tools/install_deps_test.sh
set -uo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/tools/install-deps.sh"
bash=$(command -v bash)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The real tools the script uses beside the stand-ins; sudo is not among them, so that a case
# can leave sudo out of PATH whether or not this machine has one.
mkdir -p "$work/tools" "$work/fakes" "$work/sudo"
for tool in env sed tr cat dirname awk grep; do ln -s "$(command -v "$tool")" "$work/tools/$tool"; done

# dpkg-query -W: one line per package in $STATE/installed ("NAME PROVIDES..." or "STATUS NAME"
# for a package known but not installed); asked for names, it fails as the real one does when
# it knows one of them not; with nothing installed it fails too.
cat > "$work/fakes/dpkg-query" <<'FAKE'
#!/bin/bash
printf '%s\n' "dpkg-query $*" >> "$STATE/log"
lines=()
while read -r first rest; do
  case "$first" in
    not-installed|config-files|half-installed) lines+=("$first $rest") ;;
    *) lines+=("installed $first $rest") ;;
  esac
done < "$STATE/installed"
names=()
for argument; do [[ "$argument" == -* ]] || names+=("$argument"); done
# Listing everything on a machine that has nothing yet, it finds nothing and fails, as the
# real one may.
if [ "${#names[@]}" -eq 0 ]; then
  [ "${#lines[@]}" -gt 0 ] || { echo "dpkg-query: no packages found matching $*" >&2; exit 1; }
  printf '%s\n' "${lines[@]}"
  exit 0
fi
status=0
for name in "${names[@]}"; do
  found=no
  for line in "${lines[@]}"; do
    read -r _ package _ <<< "$line"
    if [ "$package" = "$name" ]; then echo "$line"; found=yes; fi
  done
  if [ "$found" = no ]; then echo "dpkg-query: no packages found matching $name" >&2; status=1; fi
done
exit "$status"
FAKE
# apt-get: records the call (and whether it runs as root); "install" adds the names it was
# given to the installed ones; fails where $STATE/fail names the verb.
cat > "$work/fakes/apt-get" <<'FAKE'
#!/bin/sh
printf '%s\n' "apt-get uid=${FAKE_UID:-0} $*" >> "$STATE/log"
# The command must come first, as a plain stand-in reads it.
verb=$1
[ "$verb" = "$(cat "$STATE/fail" 2>/dev/null)" ] && exit 100
shift
for argument; do
  case "$argument" in
    -o) skip=yes; continue ;;
    -*) ;;
    *) if [ -n "${skip:-}" ]; then skip=; continue; fi
       if [ "$verb" = install ] && [ ! -e "$STATE/forget" ]; then echo "$argument" >> "$STATE/installed"; fi ;;
  esac
  skip=
done
exit 0
FAKE
# apt-cache policy: every name is offered by the release but those in $STATE/lacking, which it
# does not know (nothing on stdout, as the real one) or, with "(none)", knows without a version.
# Its words are German unless LC_ALL=C, as for a player with a German locale.
cat > "$work/fakes/apt-cache" <<'FAKE'
#!/bin/bash
printf '%s\n' "apt-cache $*" >> "$STATE/log"
[ "$1" = policy ] || exit 100
shift
candidate=Installationskandidat
[ "${LC_ALL:-}" = C ] && candidate=Candidate
for name; do
  entry=$(grep -E "^$name( |$)" "$STATE/lacking" 2>/dev/null)
  if [ -z "$entry" ]; then printf '%s:\n  Installed: (none)\n  %s: 1.0-1\n' "$name" "$candidate"
  elif [[ "$entry" == *"(none)"* ]]; then printf '%s:\n  Installed: (none)\n  %s: (none)\n' "$name" "$candidate"
  else echo "N: Unable to locate package $name" >&2; fi
done
exit 0
FAKE
cat > "$work/fakes/id" <<'FAKE'
#!/bin/sh
[ "$1" = -u ] && echo "${FAKE_UID:-0}"
FAKE
cat > "$work/sudo/sudo" <<'FAKE'
#!/bin/sh
printf '%s\n' "sudo $*" >> "$STATE/log"
# As the real one, it runs the command on a PATH of its own (secure_path), not the caller's.
FAKE_UID=0 PATH="${SECURE_PATH:?}" exec "$@"
FAKE
chmod +x "$work/fakes/"* "$work/sudo/sudo"

failures=0
case_number=0
# prepare NAME INSTALLED_LINES: a fresh state for a case; then perhaps fail_on VERB or forget;
# then run UID sudo|none ARGS...
prepare() {
  current=$1
  case_number=$((case_number + 1))
  export STATE="$work/case$case_number"
  mkdir -p "$STATE"
  : > "$STATE/installed"
  if [ -n "$2" ]; then printf '%s\n' "$2" > "$STATE/installed"; fi
  : > "$STATE/log"
}
fail_on() { echo "$1" > "$STATE/fail"; }
lacking() { printf '%s\n' "$@" > "$STATE/lacking"; }
forget() { touch "$STATE/forget"; }
run() {
  local uid=$1 with_sudo=$2
  shift 2
  local path="$work/fakes:$work/tools"
  if [ "$with_sudo" = sudo ]; then path="$work/sudo:$path"; fi
  # sudo's own PATH has the real tools but not the stand-ins.
  output=$(SECURE_PATH="$work/tools" PATH="$path" FAKE_UID=$uid "$bash" "$script" "$@" 2>&1)
  status=$?
}
expect() {
  if ! eval "$1"; then
    echo "FAIL $current: $2"
    echo "  status $status, output: $output"
    echo "  calls: $(tr '\n' ';' < "$STATE/log")"
    failures=$((failures + 1))
  fi
}
calls() { grep -c "^$1" "$STATE/log"; }
# The names of the one install call, sorted.
installed_names() {
  sed -n 's/^apt-get uid=[0-9]* install .*--no-install-recommends //p' "$STATE/log" | tr ' ' '\n' | sort | tr '\n' ' '
}
sorted() { printf '%s\n' "$@" | sort | tr '\n' ' '; }

game=(build-essential cmake pkg-config libsdl2-dev libpng-dev zlib1g-dev libx11-dev console-data)
web=(emscripten chromium nodejs npm brotli python3)

# Nothing installed: one update, then one install of exactly the game's packages.
prepare "nothing installed" ""
run 0 sudo
expect '[ $status -eq 0 ]' "status 0"
expect '[ $(calls "apt-get uid=0 update") -eq 1 ]' "one apt-get update"
expect '[ $(calls "apt-get .* install") -eq 1 ]' "one apt-get install"
expect '[ "$(installed_names)" = "$(sorted "${game[@]}")" ]' "installs exactly the game's packages"
expect '[ "$(sed -n 1p "$STATE/log" | cut -c1-10)" = dpkg-query ] && grep -q "update" <(sed -n 2p "$STATE/log")' "the query first, then the update"
expect '[ $(calls sudo) -eq 0 ]' "root needs no sudo"

# --test asks for every group, each name once, whatever groups share.
prepare "--test from nothing" ""
run 0 sudo --test
expect '[ $status -eq 0 ]' "status 0"
expect '[ "$(installed_names | wc -w)" -eq "$(installed_names | tr " " "\n" | sort -u | grep -c .)" ]' "each name once"
for name in "${game[@]}" "${web[@]}" libgtest-dev xvfb lintian; do
  expect '[[ " $(installed_names) " == *" '"$name"' "* ]]' "--test installs $name"
done

# Some installed: only the missing ones. A package that an installed one provides counts as
# there (nodejs from elsewhere bringing npm); one known to dpkg but not installed does not.
prepare "some installed" "$(printf '%s\n' cmake pkg-config 'nodejs nodejs-doc, npm (= 10.1)' 'config-files chromium' 'not-installed zlib1g-dev')"
run 0 sudo --web
expect '[ $status -eq 0 ]' "status 0"
expect '[ "$(installed_names)" = "$(sorted build-essential libsdl2-dev libpng-dev zlib1g-dev libx11-dev console-data emscripten chromium brotli python3)" ]' "installs only the missing ones"

# Everything installed: no apt call at all, nothing said.
prepare "all installed" "$(printf '%s\n' "${game[@]}")"
run 1000 sudo
expect '[ $status -eq 0 ]' "status 0"
expect '[ $(calls apt-get) -eq 0 ] && [ $(calls sudo) -eq 0 ]' "no apt call, no sudo"
expect '[ -z "$output" ]' "says nothing"

# Not root: apt through sudo, both calls.
prepare "not root" "$(printf '%s\n' "${game[@]:1}")"
run 1000 sudo
expect '[ $status -eq 0 ]' "status 0"
expect '[ $(calls "sudo env DEBIAN_FRONTEND=noninteractive [^ ]*/apt-get") -eq 2 ] && [ $(calls "apt-get uid=0") -eq 2 ]' "update and install through sudo"
expect '[ "$(installed_names)" = "build-essential " ]' "installs the missing one"

# What the line for a user without sudo installs is what the sudo path installs, with the same
# options, on a line of its own after a one-line message.
prepare "the su line installs what sudo installs" "$(printf '%s\n' cmake zlib1g-dev)"
run 1000 sudo --web
sudo_names=$(installed_names)
prepare "not root, no sudo" "$(printf '%s\n' cmake zlib1g-dev)"
run 1000 none --web
su_line=$(sed -n 2p <<< "$output")
expect '[ $status -ne 0 ] && [ $(calls apt-get) -eq 0 ]' "status non-zero, no apt call"
expect '[ "$(wc -l <<< "$output")" -eq 2 ] && [[ "$(sed -n 1p <<< "$output")" == "install-deps: "*"as root"*"root'"'"'s password"*"again:" ]]' "a one-line message, then the line"
expect '[[ "$su_line" == "su -c '"'"'apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "*"'"'"'" ]]' "the line: update, then install without questions or recommends"
expect '[ "$(sorted $(sed "s/.*--no-install-recommends //; s/'"'"'$//" <<< "$su_line"))" = "$sudo_names" ]' "the line installs exactly what sudo installs ($sudo_names)"

# Failures, each: who runs it, what fails, and the closing lines said. A name the release lacks
# stops before the install with one line naming it and the release; apt failing through sudo
# gives the line to type as root, alone on the last line.
release=$(. /etc/os-release 2> /dev/null && echo "${PRETTY_NAME:-}") || true
release=${release:-this system}
#  uid  | what fails              | packages asked | last lines
failure_cases=(
  "0    | update                  | --test | install-deps: apt-get update failed (see above), nothing was installed: check the network*"
  "1000 | update                  | --test | install-deps: sudo apt-get update failed*may not use sudo*type this line*|su -c 'apt-get update && *"
  "1000 | install                 | --test | install-deps: sudo apt-get install failed (see above) for: build-essential cmake *; if you may not use sudo*|su -c 'apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends build-essential cmake *"
  "0    | lacking clang           | --test | install-deps: $release has no package clang (apt-cache policy finds none), nothing was installed"
  "1000 | lacking wine64 lintian  | --test | install-deps: $release has no package lintian wine64 (apt-cache policy finds none), nothing was installed"
  "0    | versionless emscripten  | --web  | install-deps: $release has no package emscripten *"
)
for row in "${failure_cases[@]}"; do
  IFS='|' read -r uid what asked said <<< "$row"
  uid=$(echo $uid) asked=$(echo $asked) said=${said# }
  read -r verb names <<< "$what"
  prepare "fails: $what as uid $uid" ""
  case "$verb" in
    update|install) fail_on "$verb" ;;
    lacking) lacking $names ;;
    versionless) lacking "$names (none)" ;;
  esac
  run "$uid" sudo $asked
  want_lines=$(( $(tr -cd '|' <<< "$said" | wc -c) + 1 ))
  said_last=$(tail -n "$want_lines" <<< "$output" | paste -sd '|')
  expect '[ $status -eq 1 ]' "status 1"
  expect '[[ "$said_last" == $said ]]' "ends with: $said"
  if [ "$verb" != install ]; then
    expect '[ $(calls "apt-get .* install") -eq 0 ]' "no install"
  fi
done

# apt says it installed them, but they are still missing.
prepare "apt forgets" ""
forget
run 0 sudo
expect '[ $status -ne 0 ] && [[ "$output" == *"apt-get ended without installing: build-essential"* ]]' "names what is still missing"

prepare "unknown option" ""
run 0 sudo --everything
expect '[ $status -eq 2 ] && [[ "$output" == usage:* ]] && [ $(calls apt-get) -eq 0 ]' "usage, status 2, no apt call"

# No dpkg at all: no Debian, said in one line, and no apt call.
prepare "no dpkg" ""
mv "$work/fakes/dpkg-query" "$work/dpkg-query.away"
run 0 sudo
mv "$work/dpkg-query.away" "$work/fakes/dpkg-query"
expect '[ $status -ne 0 ] && [ $(calls apt-get) -eq 0 ]' "status non-zero, no apt call"
expect '[[ "$output" == "install-deps: dpkg-query not found"*"Debian"* ]]' "says it needs Debian"

if [ "$failures" -eq 0 ]; then
  echo "install-deps: $case_number cases passed"
else
  echo "install-deps: $failures checks failed"
  exit 1
fi
