#!/usr/bin/env bash
# Builds the Debian package kavorimentas_VERSION_ARCH.deb into build-package/, in one command.
# The sources are copied there first, so that the package build leaves the working tree as it
# was (dpkg-buildpackage writes into debian/ and puts its results beside the source folder).
# Installs what it needs with tools/install-deps.sh --package.
# Usage: tools/build-package.sh   (then: sudo apt-get install ./build-package/kavorimentas_*.deb)
# KAVORIMENTAS_JOBS sets the number of parallel compiles (default: the number of processors).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cd "$project_root"
bash tools/install-deps.sh --package

version=$(dpkg-parsechangelog -S Version)
out=build-package
source_dir=$out/kavorimentas-${version%-*}
rm -rf "$out"
mkdir -p "$source_dir"
if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  # Tracked and new files, not what .gitignore leaves out (build folders, made pictures).
  git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
    if [ -e "$file" ]; then cp --parents -- "$file" "$source_dir"; fi
  done
else
  tar --exclude='./build*' --exclude=./.git -cf - . | tar -xf - -C "$source_dir"
fi

(cd "$source_dir" && dpkg-buildpackage -b -us -uc -j"${KAVORIMENTAS_JOBS:-$(nproc)}")
echo "built: $(ls "$out"/kavorimentas_"$version"_*.deb)"
