#!/usr/bin/env bash
# build.sh DIR [cmake configure options...] [-- build options...]
# A ccache'd Ninja build of the tree into DIR (relative to the repository root).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="$1"; shift
configure=(); build=()
while (($#)); do
  if [ "$1" = "--" ]; then shift; build=("$@"); break; fi
  configure+=("$1"); shift
done
export CCACHE_DIR="${CCACHE_DIR:-$root/.cache/ccache}"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
jobs="${LL_JOBS:-$(nproc)}"
cmake -S "$root" -B "$root/$dir" -G Ninja "${configure[@]}" >/dev/null
cmake --build "$root/$dir" -j "$jobs" "${build[@]}"
