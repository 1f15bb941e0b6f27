#!/usr/bin/env bash
# Compiles every engine, game and app source (and with --all the tests, benchmarks and fuzz
# targets too) for syntax with emscripten's em++, against the machine's Bullet, SDL2, epoxy, stb
# and nlohmann-json headers, to show that the tree builds for the web. With --objects each source
# is compiled to WebAssembly code at -O2 as well (slower; finds what only code generation meets,
# such as a feature WebAssembly lacks). Prints each source that fails or warns with its first
# errors, then how many passed; exits 1 if any failed.
#   bash scripts/web/check_syntax.sh [--all] [--objects] [FILE.cpp...]
# LL_JOBS=N sets how many compiles run at once (default: the number of processors).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD

emxx=${EMXX:-em++}
if ! command -v "$emxx" >/dev/null; then
  echo "check_syntax: $emxx not found; install Debian's emscripten package (apt-get install emscripten)" >&2
  exit 2
fi
# The machine's node may not be Debian's one; emscripten's tools need Debian's node modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

all=0
mode=(-fsyntax-only)
files=()
for a in "$@"; do
  case $a in
    --all) all=1 ;;
    --objects) mode=(-O2 -c -o /dev/null) ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    *) files+=("$a") ;;
  esac
done
if [ ${#files[@]} -eq 0 ]; then
  dirs=(engine game app)
  [ $all = 1 ] && dirs+=(tests bench fuzz)
  mapfile -t files < <(git ls-files -- "${dirs[@]/%//*.cpp}" | sort)
fi

# The headers come in as <SDL2/SDL.h>, <epoxy/gl.h>, <stb/...>, <nlohmann/...>, <gtest/...>:
# a folder of links to only those keeps the rest of the desktop's /usr/include out of the way.
shim=$(mktemp -d)
out=$(mktemp -d)
trap 'rm -rf "$shim" "$out"' EXIT
for d in epoxy stb nlohmann gtest gmock benchmark; do
  if [ -e /usr/include/$d ]; then ln -s /usr/include/$d "$shim/$d"; fi
done
# Debian keeps SDL's configuration header in the architecture's folder.
mkdir "$shim/SDL2"
for f in /usr/include/SDL2/* /usr/include/*-linux-gnu/SDL2/*; do
  if [ -e "$f" ]; then ln -sf "$f" "$shim/SDL2/"; fi
done

flags=(-std=c++20 -fexceptions "${mode[@]}" -Wall -Wextra -Wno-unused-parameter
       -I"$root" -isystem "$shim" -isystem /usr/include/bullet
       -DLL_ASSETS_DIR=\""$root/assets"\" -DLL_SOURCE_DIR=\""$root"\" -DLL_VERSION=\"0.0.0\"
       -DLL_SAVE_LOOP=\"\" -DLL_SAVE_TOOL=\"\" -DLL_MONO=\"\" -DLL_CSHARP_EXE=\"\" -DLL_SITE_READER_EXE=\"\")

# One compile per source, its output kept for the summary; the flags go through a file, since
# xargs starts each check in a fresh shell.
printf '%s\n' "${flags[@]}" >"$out/flags"
check_one() {
  local f=$1 log fl
  log=$out/$(echo "$f" | tr / _).log
  mapfile -t fl <"$out/flags"
  if "$emxx" "${fl[@]}" "$f" >"$log" 2>&1; then
    # Warnings count apart: the desktop build is warning-free and the web one should be too.
    if grep -q 'warning:' "$log"; then echo "WARN $f"; else echo "ok $f"; fi
  else
    echo "FAIL $f"
  fi
}
export -f check_one
export emxx out

jobs=${LL_JOBS:-$(nproc)}
printf '%s\n' "${files[@]}" | xargs -P "$jobs" -I{} bash -c 'check_one "$1"' _ {} >"$out/results"

sort -k2 "$out/results" -o "$out/results"
pass=0; fail=0; warn=0
while read -r status f; do
  case $status in
    ok) pass=$((pass + 1)) ;;
    WARN) warn=$((warn + 1)); echo "== warnings in $f"; grep -A3 'warning:' "$out/$(echo "$f" | tr / _).log" | head -20 ;;
    FAIL) fail=$((fail + 1)); echo "== $f"; grep -v '^em++: error' "$out/$(echo "$f" | tr / _).log" | grep -A3 'error:' | head -20 ;;
  esac
done <"$out/results"
total=$((pass + warn + fail))
echo "check_syntax: $((pass + warn)) of $total sources compile with $("$emxx" --version | head -1 | sed 's/ (.*//')" \
     "($warn with warnings, $fail failing)"
[ $fail -eq 0 ]
