#!/usr/bin/env bash
# Builds the Debian package and checks it the way a player meets it: lintian (no errors), the
# menu entry, the AppStream data and the manual page as installed, the files in Debian's games
# layout, the dependencies, and the game started headless from the unpacked package in a
# folder of its own, far from the build.
# Usage: tools/check-package.sh   (about half a minute on 2 cores, most of it the build)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cd "$project_root"
bash tools/build-package.sh
version=$(dpkg-parsechangelog -S Version)
deb=$(ls build-package/kavorimentas_"$version"_*.deb)
changes=${deb%.deb}.changes

fail() { echo "check-package: $*" >&2; exit 1; }

echo "== lintian"
lintian --fail-on error,warning "$changes"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
dpkg-deb -x "$deb" "$root"

echo "== files"
pictures=$(cmake -P cmake/picture_files.cmake | sed 's|^|usr/share/games/kavorimentas/|')
for file in usr/games/kavorimentas $pictures \
            usr/share/man/man6/kavorimentas.6.gz usr/share/icons/hicolor/scalable/apps/kavorimentas.svg \
            usr/share/doc/kavorimentas/copyright; do
  [ -f "$root/$file" ] || fail "missing /$file"
done
for pixels in 16 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${pixels}x$pixels/apps/kavorimentas.png
  [ "$(file -b "$icon" | cut -d, -f2)" = " $pixels x $pixels" ] || fail "not a ${pixels}x$pixels icon: $icon"
done
depends=$(dpkg-deb -f "$deb" Depends)
for package in libsdl2-2.0-0 libpng16-16; do
  [[ "$depends" == *"$package"* ]] || fail "Depends lacks $package: $depends"
done
# The fonts are the package's own copies, so that installing it asks nothing (console-data asks
# about the console keymap): see debian/README.source.
[[ "$depends" != *console-data* ]] || fail "Depends names console-data: $depends"
[[ "$(dpkg-deb -f "$deb" Built-Using)" == "console-data (= "* ]] || fail "Built-Using does not name console-data"
fonts=$root/usr/share/games/kavorimentas/fonts
for font in default8x16 cp850-8x14 cp865-8x14; do
  # The same glyphs; dh_strip_nondeterminism sets the gzip header's time.
  cmp <(zcat "$fonts/$font.psf.gz") <(zcat "/usr/share/consolefonts/$font.psf.gz") || fail "the package's $font is not console-data's"
done

echo "== desktop-file-validate"
desktop=$(ls "$root"/usr/share/applications/*.desktop)
desktop-file-validate "$desktop"
# The entry's program and icon are in the package.
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
icon_name=$(sed -n 's/^Icon=//p' "$desktop")
[ -x "$root/usr/games/$exec_name" ] || fail "the menu entry starts '$exec_name', not in /usr/games"
[ -f "$root/usr/share/icons/hicolor/48x48/apps/$icon_name.png" ] || fail "no icon '$icon_name' for the menu entry"
rsvg-convert -w 48 "$root/usr/share/icons/hicolor/scalable/apps/$icon_name.svg" -o "$scratch/svg.png" ||
  fail "the scalable icon does not render"
echo "== appstreamcli validate"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml

echo "== manual page"
zcat "$root/usr/share/man/man6/kavorimentas.6.gz" > "$scratch/kavorimentas.6"
warnings=$(groff -ww -z -man "$scratch/kavorimentas.6" 2>&1; LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$scratch/kavorimentas.6" 2>&1 > /dev/null)
[ -z "$warnings" ] || fail "the manual page has warnings: $warnings"

echo "== the unpacked game, started headless from another folder"
# Empty data folders in the environment: the game finds its pictures from where it is; the
# package's own fonts, read from their installed folder once installed, are given here.
mkdir -p "$scratch/elsewhere" "$scratch/empty"
play() {
  (cd "$scratch/elsewhere" && printf 'wait 1\nshot title\n' |
     XDG_DATA_HOME="$scratch/empty" XDG_DATA_DIRS="$scratch/empty" KAVORIMENTAS_FONT_DIR="$fonts" \
       "$root/usr/games/kavorimentas" --headless --script -)
}
play > /dev/null || fail "the unpacked game did not run"
cmp "$scratch/elsewhere/title.png" docs/screenshots/title.png || fail "the unpacked game's title differs from docs/screenshots/title.png"
# A damaged picture in the unpacked tree shows that the game reads that tree, not an installed copy.
truncate -s 5 "$root/usr/share/games/kavorimentas/kavo2.zvk"
message=$(play 2>&1 > /dev/null) && fail "the game ran with a damaged picture"
[[ "$message" == *"in $root/usr/share/games/kavorimentas)"* ]] || fail "the game read its pictures elsewhere: $message"

echo "check-package: $deb is good"
