#!/usr/bin/env bash
# scripts/web.sh [--serve] [--port N]: builds the browser page of the game into build/web/
# (index.html, lumberlane.js, lumberlane.wasm and the packed content lumberlane.data) with Debian's
# emscripten, setting up what it needs first (scripts/web/deps.sh); with --serve it then serves the
# page on 127.0.0.1 and prints the address. LL_JOBS=N sets the compile jobs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
serve=0; port="${LL_WEB_PORT:-8642}"
while (($#)); do
  case "$1" in
    --serve) serve=1 ;;
    --port) port="$2"; shift ;;
    *) echo "web: unknown option \"$1\" (use --serve, --port N)" >&2; exit 2 ;;
  esac
  shift
done
export CCACHE_DIR="${CCACHE_DIR:-$root/.cache/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
# The machine's node may not be Debian's; emscripten's optimiser needs Debian's node modules.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
bash "$root/scripts/setup.sh"
bash "$root/scripts/web/deps.sh"
jobs="${LL_JOBS:-$(nproc)}"
# -O2 for the code and the wasm optimiser: -O3 makes a bigger page for no faster frame.
emcmake cmake -S "$root" -B "$root/build/web-obj" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS_RELEASE="-O2" \
  -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DLL_UNITY="${LL_WEB_UNITY:-ON}" \
  -DLL_WEB_OUTPUT="$root/build/web" >/dev/null
cmake --build "$root/build/web-obj" -j "$jobs" --target lumberlane
echo "web: the page is in build/web/ ($(du -sh "$root/build/web" | cut -f1))" >&2
if ((serve)); then
  echo "web: serving the game at http://127.0.0.1:$port/ (Ctrl-C stops)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$root/build/web"
fi
