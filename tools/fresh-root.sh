#!/usr/bin/env bash
# Walks the README's first steps as a newcomer types them, on a Debian 13 or 12 that has nothing
# yet: a fresh root made with mmdebstrap (the minimal base system, git and the certificates, and
# sudo for a sudo user), this clone's committed HEAD cloned into it, and the README's commands
# typed one by one into an interactive shell on a pseudo-terminal (expect), which answers the
# password prompts of sudo and su as the newcomer would. CI walks it this way (.ci/run), so a
# package missing from tools/install-deps.sh, a question asked at install or a test that
# depends on its standard input fails CI.
#   tools/fresh-root.sh [--release 12|13] [--play] [--test] [--as root|sudo|nosudo] [--keep]
# --release  Debian 13 (trixie, the default) or Debian 12 (bookworm)
# --play   bash tools/play.sh: without a display it says so and stops; then the headless
#          command its message names, from the home folder, takes the title screen
# --test   bash tools/test.sh (the default when neither is given), then the built package
#          installed as the README says on a Debian without console-data; with both, play
#          comes first, in the README's order
# --as     root (the default); sudo: a user in the group sudo, whose password is typed at
#          sudo's prompt; nosudo: a user without sudo, who types the line the command prints
#          (root's password at su's prompt) and then the command again
# --keep   leave the root in place afterwards (unmounted) and say where
# After each README command it says how many packages were installed, how much apt downloaded
# and how much more the root takes on disk. A step that prints nothing for its time limit is
# waiting for an answer, and fails the walk.
# Needs root (mmdebstrap, mounts, chroot); installs mmdebstrap and expect when they are missing. The root
# reaches the package archives the way this machine does: its apt sources, its apt settings
# for fetching (proxy, certificates, index checks), its extra certificate authorities (those
# update-ca-certificates adds, and NODE_EXTRA_CA_CERTS for npm) and its proxy variables.
# Everything is new every time; only KAVORIMENTAS_APT_CACHE=DIR keeps the downloaded packages
# in DIR for the next root (apt checks each cached file against the signed package lists as it
# does a download, so a rerun only downloads less). Off by default: the downloads take seconds
# here, installing them takes the minutes.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cd "$project_root"
source_dir=$PWD

fail() {
  echo "fresh-root: $*" >&2
  exit 1
}

play=no test=no as=root keep=no release=13
while [ $# -gt 0 ]; do
  argument=$1
  shift
  case "$argument" in
    --release) release=${1:-}; shift || true ;;
    --play) play=yes ;;
    --test) test=yes ;;
    --as) as=${1:-}; shift || true ;;
    --as-user) as=sudo ;;
    --keep) keep=yes ;;
    *) echo "usage: tools/fresh-root.sh [--release 12|13] [--play] [--test] [--as root|sudo|nosudo] [--keep]" >&2; exit 2 ;;
  esac
done
case "$release" in
  12|bookworm) release=12 codename=bookworm ;;
  13|trixie) release=13 codename=trixie ;;
  *) echo "fresh-root: --release 12 or 13 (Debian 12 bookworm, Debian 13 trixie), not '$release'" >&2; exit 2 ;;
esac
case "$as" in
  root|sudo|nosudo) ;;
  *) echo "fresh-root: --as root, sudo or nosudo, not '$as'" >&2; exit 2 ;;
esac
if [ "$play" = no ] && [ "$test" = no ]; then test=yes; fi

[ "$(id -u)" -eq 0 ] || fail "needs root (mmdebstrap, mounts, chroot): run it as root, with sudo, or with su -c"
commit=$(git rev-parse HEAD) || fail "not in a git clone: the root gets this clone's committed HEAD"
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "fresh-root: testing the commit $commit; changes not committed are not part of it"
fi
if ! command -v mmdebstrap > /dev/null || ! command -v expect > /dev/null; then
  echo "fresh-root: installing mmdebstrap and expect"
  { apt-get -q update && DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=600 install -y --no-install-recommends mmdebstrap expect; } ||
    fail "could not install mmdebstrap and expect (see above)"
fi

started=$SECONDS
work=$(mktemp -d /var/tmp/kavorimentas-fresh-root.XXXXXX)
root=$work/root
cache=${KAVORIMENTAS_APT_CACHE:-}

# Every way out: end what still runs in the root, undo its mounts (innermost first), and only
# when none is left remove it, so that nothing of the machine's own /dev or of the cache can be
# removed with it.
mounts_in_root() {
  awk -v root="$root" '$5 == root || index($5, root "/") == 1 { print $5 }' /proc/self/mountinfo | sort -r
}
clean_up() {
  local status=$? pid mount_point
  trap - EXIT INT TERM
  for pid in /proc/[0-9]*; do
    if [ "$(readlink "$pid/root" 2> /dev/null)" = "$root" ]; then kill -KILL "${pid#/proc/}" 2> /dev/null || true; fi
  done
  for mount_point in $(mounts_in_root); do
    umount "$mount_point" 2> /dev/null || umount --lazy "$mount_point" || true
  done
  if [ -n "$(mounts_in_root)" ]; then
    echo "fresh-root: still mounted below $root, left in place: $(mounts_in_root | tr '\n' ' ')" >&2
  elif [ "$keep" = yes ]; then
    echo "fresh-root: the root is kept in $root"
  else
    rm -rf --one-file-system "$work"
  fi
  exit "$status"
}
trap clean_up EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# apt's settings for fetching that this machine has beyond apt's defaults (a proxy, certificates,
# index checks), found by comparing its settings with apt's own defaults.
apt_defaults=$work/apt-defaults.conf
printf 'Dir::Etc::main "/nonexistent.conf";\nDir::Etc::parts "/nonexistent/";\n' > "$apt_defaults"
grep -vxF -f <(APT_CONFIG=$apt_defaults apt-config dump 2> /dev/null) <(apt-config dump) |
  grep '^Acquire::' > "$work/apt-fetching.conf" || true
# This machine's sources, for the release of the root: its own release's name in them becomes
# the root's (bookworm-security -> trixie-security and so on).
host_codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
sources=()
mkdir -p "$work/sources"
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  if [ -f "$file" ] && grep -q -E '^[[:space:]]*(deb|Types:)' "$file"; then
    copy=$work/sources/${#sources[@]}-$(basename "$file")
    if [ -n "$host_codename" ]; then sed "s/\b$host_codename\b/$codename/g" "$file" > "$copy"; else cp "$file" "$copy"; fi
    sources+=("$copy")
  fi
done
[ "${#sources[@]}" -gt 0 ] || fail "this machine has no apt sources to make the root from"

cache_options=()
if [ -n "$cache" ]; then
  mkdir -p "$cache"
  # mmdebstrap's own way to start from a cache and to hand what it downloaded back to it.
  cache_options=(--skip=download/empty --skip=essential/unlink
    --setup-hook='mkdir -p "$1"/var/cache/apt/archives'
    --setup-hook="sync-in $cache /var/cache/apt/archives"
    --customize-hook="sync-out /var/cache/apt/archives $cache")
fi
include=git,ca-certificates
if [ "$as" = sudo ]; then include+=,sudo; fi

echo "== fresh-root: a new Debian $release ($codename) root in $root (minbase and $include)"
mmdebstrap --quiet --variant=minbase --include="$include" --aptopt="$work/apt-fetching.conf" \
  "${cache_options[@]}" "$codename" "$root" "${sources[@]}" < /dev/null ||
  fail "mmdebstrap could not make the root (see above)"
made_at=$SECONDS

# The machine's extra certificate authorities: the registries are reached through whatever this
# machine trusts, and nothing is switched off.
if [ -d /usr/local/share/ca-certificates ]; then
  cp -a /usr/local/share/ca-certificates/. "$root/usr/local/share/ca-certificates/"
fi
while read -r entry; do
  case "$entry" in ''|'#'*|'!'*|mozilla/*) continue ;; esac
  if [ -f "/usr/share/ca-certificates/$entry" ]; then
    mkdir -p "$(dirname "$root/usr/share/ca-certificates/$entry")"
    cp "/usr/share/ca-certificates/$entry" "$root/usr/share/ca-certificates/$entry"
    echo "$entry" >> "$root/etc/ca-certificates.conf"
  fi
done < <(cat /etc/ca-certificates.conf 2> /dev/null)
if ! said=$(chroot "$root" update-ca-certificates 2>&1); then
  echo "$said" >&2
  fail "update-ca-certificates failed in the root"
fi
carried=(CI="${CI:-}" LANG="${LANG:-C.UTF-8}" TERM=dumb)
if [ -n "${NODE_EXTRA_CA_CERTS:-}" ] && [ -f "$NODE_EXTRA_CA_CERTS" ]; then
  cp "$NODE_EXTRA_CA_CERTS" "$root/etc/ssl/node-extra-ca-certificates.pem"
  carried+=(NODE_EXTRA_CA_CERTS=/etc/ssl/node-extra-ca-certificates.pem)
fi
for variable in http_proxy https_proxy no_proxy HTTP_PROXY HTTPS_PROXY NO_PROXY npm_config_registry; do
  if [ -n "${!variable:-}" ]; then carried+=("$variable=${!variable}"); fi
done
cp /etc/resolv.conf "$root/etc/resolv.conf" 2> /dev/null || true
# The root shares this machine's host name; sudo looks it up.
echo "127.0.1.1 $(hostname)" >> "$root/etc/hosts"

# What the window and browser tests need of a running system.
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys"
mount --make-rslave "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
mount -t tmpfs -o mode=1777,nosuid,nodev shm "$root/dev/shm"
if [ -n "$cache" ]; then mount --bind "$cache" "$root/var/cache/apt/archives"; fi

# The commit under test, as the newcomer's clone gets it.
git bundle create "$root/tmp/kavorimentas.bundle" HEAD 2> /dev/null || fail "git bundle failed"
chmod 644 "$root/tmp/kavorimentas.bundle"

# The newcomer, with a password of its own and root's, typed at the prompts that ask for them.
password=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
root_password=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')
echo "root:$root_password" | chroot "$root" chpasswd
case "$as" in
  root)
    user=root home=/root
    enter=(env -i)
    path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin ;;
  sudo|nosudo)
    user=newcomer home=/home/newcomer
    if [ "$as" = sudo ]; then
      # Debian's own rule for the group sudo: every command, after the user's password.
      chroot "$root" useradd --create-home --shell /bin/bash --groups sudo "$user"
    else
      chroot "$root" useradd --create-home --shell /bin/bash "$user"
    fi
    echo "$user:$password" | chroot "$root" chpasswd
    enter=(runuser -u "$user" -- env -i)
    path=/usr/local/bin:/usr/bin:/bin:/usr/games ;;
esac
case "$as" in
  root) as_root='' ;;
  sudo) as_root='sudo ' ;;
esac

# The README's commands, typed one by one at a terminal: an interactive shell on a
# pseudo-terminal that expect drives, answering sudo's and su's password prompts as the
# newcomer would. A step that prints nothing for its time limit waits for an answer: a question
# that nobody is to be asked, and the walk fails. Each step: NAME, SECONDS of silence allowed,
# whether to measure the root after it, the command line.
steps=$work/steps
: > "$steps"
step() { printf '%s\t%s\t%s\t%s\n' "$1" "$2" "$3" "$4" >> "$steps"; }
step "the shell" 30 no 'set -o pipefail; cd ~'
# The README's first line (git is in the root already, to clone from; the line must still work).
case "$as" in
  nosudo) step "installing git" 300 no "su -c 'apt-get update && apt-get install git'" ;;
  *) step "installing git" 300 no "${as_root}apt-get update && ${as_root}apt-get install git" ;;
esac
step "the clone" 60 no 'git -c advice.detachedHead=false clone -q /tmp/kavorimentas.bundle kavorimentas && cd kavorimentas'
# The line the command prints for a user without sudo, typed as it stands (root's password), and
# then the command again.
su_line_then() {  # NAME COMMAND LOG
  step "$1 without sudo" 120 no "! $2 2>&1 | tee $3 && grep -q \"^su -c 'apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends [^']*'\$\" $3"
  step "the printed su -c line" 1200 no "eval \"\$(grep \"^su -c '\" $3)\""
}
if [ "$play" = yes ]; then
  if [ "$as" = nosudo ]; then su_line_then "bash tools/play.sh" "bash tools/play.sh" ../play.log; fi
  # Installing the game's packages left the console keymap alone (console-data's question).
  step "bash tools/play.sh (no display)" 900 play "! bash tools/play.sh 2>&1 | tee ../play.log && grep -q 'no display' ../play.log && [ ! -e /etc/console/boottime.kmap.gz ]"
  # The command the message names, from another folder.
  step "the headless command it names" 60 no "headless=\$(sed -n 's/.*run headless: \\(.*\\) --script FILE\$/\\1/p' ../play.log) && [ -n \"\$headless\" ] && cd ~ && printf 'wait 1\\nshot title\\n' > title.txt && mkdir -p shots && \$headless --script title.txt --shots shots && cmp shots/title.png kavorimentas/docs/screenshots/title.png && cd kavorimentas"
fi
if [ "$test" = yes ]; then
  if [ "$as" = nosudo ]; then su_line_then "bash tools/test.sh" "bash tools/test.sh" ../test.log; fi
  step "bash tools/test.sh" 900 test "bash tools/test.sh"
  if [ "$as" != nosudo ]; then
    # The package as the README installs it, on a Debian without console-data: no question,
    # and the installed game draws the title with the fonts it brings.
    step "the package without console-data" 180 no "${as_root}apt-get purge -y -q console-data && ${as_root}apt-get install ./build-package/kavorimentas_*.deb && ! dpkg -s console-data > /dev/null 2>&1 && cd ~ && mkdir -p deb-shots && /usr/games/kavorimentas --headless --script title.txt --shots deb-shots && cmp deb-shots/title.png kavorimentas/docs/screenshots/title.png && cd kavorimentas"
  fi
fi
step "the end" 30 no 'exit'

# Measures the root from outside: packages, apt's downloads and the disk used beyond the fresh root.
cat > "$work/measure.sh" << 'MEASURE'
root=$1 label=$2 base_packages=$3 base_disk=$4
packages=$(chroot "$root" dpkg-query -W -f='${db:Status-Status}\n' | grep -c '^installed$')
downloads=$(du -sm --one-file-system "$root/var/cache/apt/archives" | cut -f1)
disk=$(du -sm --one-file-system "$root" | cut -f1)
echo "fresh-root: after $label: $((packages - base_packages)) packages installed, $downloads MB downloaded (apt's cache), $((disk - base_disk)) MB more on disk (build trees and apt's cache included)"
MEASURE
base_packages=$(chroot "$root" dpkg-query -W -f='${db:Status-Status}\n' | grep -c '^installed$')
base_disk=$(du -sm --one-file-system "$root" | cut -f1)

cat > "$work/enter.sh" << ENTER
exec chroot "$root" ${enter[*]} HOME="$home" USER="$user" LOGNAME="$user" PATH="$path" SHELL=/bin/bash PS1='walk\$ ' \\
  $(printf '%q ' "${carried[@]}") bash --noprofile --norc -i
ENTER
cat > "$work/walk.exp" << 'EXPECT'
lassign $argv steps_file enter measure root base_packages base_disk
set password $env(WALK_PASSWORD)
set root_password $env(WALK_ROOT_PASSWORD)
log_user 1
match_max 100000
spawn -noecho bash $enter
set timeout 30
expect {
  "walk\$ " {}
  timeout { puts "\nfresh-root: the terminal's shell did not start"; exit 1 }
}
set file [open $steps_file]
while {[gets $file line] >= 0} {
  lassign [split $line "\t"] name silence measured command
  set started [clock seconds]
  set timeout $silence
  if {$name eq "the end"} { send -- "$command\r"; expect eof; break }
  send -- "$command; echo __step=\$?__\r"
  expect {
    -re {__step=([0-9]+)__} { set status $expect_out(1,string) }
    -re {\[sudo\] password for [^:]*: $} { send -- "$password\r"; exp_continue }
    -re {(^|\n)Password: $} { send -- "$root_password\r"; exp_continue }
    -re {[^\n]*\n} { exp_continue }
    timeout { puts "\nfresh-root: no output for $silence s in the step '$name': a question nobody is to be asked?"; exit 1 }
    eof { puts "\nfresh-root: the shell ended in the step '$name'"; exit 1 }
  }
  set took [expr {[clock seconds] - $started}]
  if {$status != 0} { puts "\nfresh-root: the step '$name' failed (status $status) after $took s"; exit 1 }
  puts "\nfresh-root: the step '$name' passed in $took s"
  if {$measured ne "no"} {
    catch {exec bash $measure $root $measured $base_packages $base_disk 2>@1} said
    puts $said
  }
}
EXPECT

echo "== fresh-root: the commit ${commit:0:12} in $home/kavorimentas, as $user ($as), at a terminal"
walk_started=$SECONDS
status=0
WALK_PASSWORD=$password WALK_ROOT_PASSWORD=$root_password \
  expect -f "$work/walk.exp" "$steps" "$work/enter.sh" "$work/measure.sh" "$root" "$base_packages" "$base_disk" < /dev/null || status=$?
if [ -n "$cache" ] && [ "$status" -eq 0 ]; then
  # Only what the archive still offers stays in the cache.
  chroot "$root" apt-get -q autoclean > /dev/null || true
fi
echo "fresh-root: the root took $((made_at - started)) s, the walk $((SECONDS - walk_started)) s; $(du -sh --one-file-system --exclude="$root/var/cache/apt/archives" "$root" 2> /dev/null | cut -f1) on disk"
if [ "$status" -ne 0 ]; then fail "the walk failed in the fresh root (status $status), as $user"; fi
echo "fresh-root: the walk passed in a fresh Debian $release root, as $user"
