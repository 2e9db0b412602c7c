#!/usr/bin/env bash
# Builds the game as a web page with emscripten into build-web/page/ (index.html, kavorimentas.js,
# kavorimentas.wasm: everything it needs is inside, nothing is fetched from elsewhere).
#   tools/build-web.sh            build the page
#   tools/build-web.sh --serve    build it and serve it on http://127.0.0.1:8000/ (PORT=... for another)
# Needs Debian's emscripten and console fonts: bash tools/install-deps.sh --web
set -euo pipefail
# On a failure, say which step it was.
trap 'echo "build-web.sh: failed (status $?): $BASH_COMMAND" >&2' ERR
cd "$(dirname "$0")/.."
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
if ! configure=$(emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DKAVORIMENTAS_TESTS=OFF 2>&1); then
  echo "$configure" >&2
  echo "build-web: the configure failed (above)" >&2
  exit 1
fi
cmake --build build-web -j "${JOBS:-4}"
echo "build-web: the page is in build-web/page/"

if [ "$serve" = yes ]; then
  port="${PORT:-8000}"
  echo "build-web: serving http://127.0.0.1:$port/ (Ctrl+C ends)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/page
fi
