#!/usr/bin/env bash
# Walks the README's first steps as a newcomer would, on a Debian 12 that has nothing yet: a
# fresh root made with mmdebstrap (the minimal base system, git and the certificates, nothing
# else), this clone's committed HEAD cloned into it, and the README's commands run there as
# written. CI runs the test suite this way (.ci/run), so a package missing from
# tools/install-deps.sh fails CI.
#   tools/fresh-root.sh [--play] [--test] [--as-user] [--keep]
# --play   bash tools/play.sh: without a display it says so and stops; then the same command
#          starts the game headless (the README's no-display line) and takes its title screen
# --test   bash tools/test.sh (the default when neither is given); with both, play comes first,
#          in the README's order
# --as-user  as a user who may use sudo (without a password: nobody is there to type it)
#          instead of as root
# --keep   leave the root in place afterwards (unmounted) and say where
# Needs root (mmdebstrap, mounts, chroot); installs mmdebstrap when it is missing. The root
# reaches the package archives the way this machine does: its apt sources, its apt settings
# for fetching (proxy, certificates, index checks), its extra certificate authorities (those
# update-ca-certificates adds, and NODE_EXTRA_CA_CERTS for npm) and its proxy variables.
# Everything is new every time; only KAVORIMENTAS_APT_CACHE=DIR keeps the downloaded packages
# in DIR for the next root (apt checks each cached file against the signed package lists as it
# does a download, so a rerun only downloads less). Off by default: the downloads take seconds
# here, installing them takes the minutes.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cd "$(dirname "$0")/.."
source_dir=$PWD

fail() {
  echo "fresh-root: $*" >&2
  exit 1
}

play=no test=no as_user=no keep=no release=13
while [ $# -gt 0 ]; do
  argument=$1
  shift
  case "$argument" in
    --release) release=${1:-}; shift || true ;;
    --play) play=yes ;;
    --test) test=yes ;;
    --as-user) as_user=yes ;;
    --keep) keep=yes ;;
    *) echo "usage: tools/fresh-root.sh [--play] [--test] [--as-user] [--keep]" >&2; exit 2 ;;
  esac
done
case "$release" in
  12|bookworm) release=12 codename=bookworm ;;
  13|trixie) release=13 codename=trixie ;;
  *) echo "fresh-root: --release 12 or 13 (Debian 12 bookworm, Debian 13 trixie), not '$release'" >&2; exit 2 ;;
esac
if [ "$play" = no ] && [ "$test" = no ]; then test=yes; fi

[ "$(id -u)" -eq 0 ] || fail "needs root (mmdebstrap, mounts, chroot): run it as root, with sudo, or with su -c"
commit=$(git rev-parse HEAD) || fail "not in a git clone: the root gets this clone's committed HEAD"
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "fresh-root: testing the commit $commit; changes not committed are not part of it"
fi
if ! command -v mmdebstrap > /dev/null; then
  echo "fresh-root: installing mmdebstrap"
  { apt-get -q update && apt-get -q -o DPkg::Lock::Timeout=600 install -y --no-install-recommends mmdebstrap; } ||
    fail "could not install mmdebstrap (see above)"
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
if [ "$as_user" = yes ]; then include+=,sudo; fi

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

if [ "$as_user" = yes ]; then
  user=newcomer home=/home/newcomer
  chroot "$root" useradd --create-home --shell /bin/bash --groups sudo "$user"
  echo "$user ALL=(ALL:ALL) NOPASSWD: ALL" > "$root/etc/sudoers.d/$user"
  chmod 440 "$root/etc/sudoers.d/$user"
  as_newcomer=(runuser -u "$user" --)
  path=/usr/local/bin:/usr/bin:/bin:/usr/games
else
  user=root home=/root
  as_newcomer=()
  path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
fi

# The README's commands, as written; the clone from the bundle stands in for the repository's
# address.
walk='set -euo pipefail
cd ~
git -c advice.detachedHead=false clone -q /tmp/kavorimentas.bundle kavorimentas
cd kavorimentas
'
if [ "$play" = yes ]; then
  walk+='echo "== fresh-root: bash tools/play.sh (no display)"
if bash tools/play.sh 2>&1 | tee ../play.log; then
  echo "fresh-root: tools/play.sh ended well without a display"; exit 1
fi
grep -q "no display" ../play.log
echo "== fresh-root: bash tools/play.sh --headless (the title screen)"
mkdir -p ../play-shots
printf "wait 1\nshot title\n" | bash tools/play.sh --headless --script - --shots ../play-shots
cmp ../play-shots/title.png docs/screenshots/title.png
echo "fresh-root: the game built from nothing and started headless: its title screen is the README'"'"'s"
'
fi
if [ "$test" = yes ]; then
  walk+='echo "== fresh-root: bash tools/test.sh"
bash tools/test.sh
'
fi

echo "== fresh-root: the commit ${commit:0:12} in $home/kavorimentas, as $user"
walk_started=$SECONDS
status=0
chroot "$root" "${as_newcomer[@]}" env -i HOME="$home" USER="$user" LOGNAME="$user" PATH="$path" SHELL=/bin/bash \
  "${carried[@]}" bash -c "$walk" < /dev/null || status=$?
if [ -n "$cache" ] && [ "$status" -eq 0 ]; then
  # Only what the archive still offers stays in the cache.
  chroot "$root" apt-get -q autoclean > /dev/null || true
fi
echo "fresh-root: the root took $((made_at - started)) s, the walk $((SECONDS - walk_started)) s; $(du -sh --one-file-system --exclude="$root/var/cache/apt/archives" "$root" 2> /dev/null | cut -f1) on disk"
if [ "$status" -ne 0 ]; then fail "the walk failed in the fresh root (status $status), as $user"; fi
echo "fresh-root: the walk passed in a fresh Debian $release root, as $user"
