#!/usr/bin/env bash
# Builds the game as a web page with emscripten into build-web/page/ (index.html, kavorimentas.js,
# kavorimentas.wasm: everything it needs is inside, nothing is fetched from elsewhere, with its
# manifest, icons and service worker), then makes it ready to serve in build-web/site/: the
# program's files named after their contents, each file also as .gz and .br (tools/web_site.py).
#   tools/build-web.sh            build the page
#   tools/build-web.sh --serve    build it and serve it on http://127.0.0.1:8000/ (PORT=... for another),
#                                 with the right types and the compressed files
# Needs Debian's emscripten and console fonts: bash tools/install-deps.sh --web
set -euo pipefail
source "$(dirname "$0")/lib.sh"
cd "$project_root"
serve=no
for argument in "$@"; do
  case "$argument" in
    --serve) serve=yes ;;
    *) echo "usage: tools/build-web.sh [--serve]" >&2; exit 2 ;;
  esac
done

if ! command -v emcmake >/dev/null; then
  echo "build-web: emscripten is missing; install it with: bash tools/install-deps.sh --web" >&2
  exit 1
fi
# emscripten runs its JavaScript tools on node; a node that is not Debian's must still find
# Debian's JavaScript modules (acorn and the like).
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

# emcmake names its configure command on stderr: shown only when the configure fails.
if ! configure=$(emcmake cmake --preset web 2>&1); then
  echo "$configure" >&2
  echo "build-web: the configure failed (above)" >&2
  exit 1
fi
cmake --build build-web -j "${JOBS:-4}"
python3 tools/web_site.py finish build-web/page build-web/site
echo "build-web: the page is in build-web/site/"

if [ "$serve" = yes ]; then
  exec python3 tools/web_site.py serve build-web/site "${PORT:-8000}"
fi
