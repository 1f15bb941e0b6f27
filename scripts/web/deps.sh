#!/usr/bin/env bash
# Sets up what the web build needs: Debian's emscripten, and Bullet and SDL2 built for wasm from
# Debian's own source packages of the versions the desktop build links. Built once into
# .cache/web-deps/ (rebuilt only when a version below changes).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
deps="$root/.cache/web-deps"
bullet_version="3.24+dfsg-2"
sdl_version="2.26.5+dfsg-1"

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "web: need root or sudo to install packages" >&2; exit 1; }
  sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive

# The compiler (and node for its optimiser), and dpkg-dev for apt-get source.
need=()
for p in emscripten dpkg-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if ((${#need[@]})); then
  echo "web: installing ${need[*]}" >&2
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${need[@]}" >/dev/null
fi

fetch_source() {  # fetch_source PACKAGE VERSION DIR_GLOB
  local pkg="$1" version="$2"
  mkdir -p "$deps/src"
  if compgen -G "$deps/src/$3" >/dev/null; then return; fi
  # Source packages need a deb-src entry for the same host and suite as the machine's binaries.
  if ! apt-get source --print-uris "$pkg=$version" >/dev/null 2>&1; then
    local list=/etc/apt/sources.list.d/lumberlane-deb-src.sources
    local uri
    uri="$(sed -n 's/^URIs: *//p' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -1)"
    uri="${uri:-http://deb.debian.org/debian}"
    echo "web: adding a deb-src entry ($uri bookworm main) for the source packages" >&2
    printf 'Types: deb-src\nURIs: %s\nSuites: bookworm bookworm-updates\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$uri" | $sudo tee "$list" >/dev/null
    $sudo apt-get update -qq
  fi
  echo "web: fetching the source of $pkg $version" >&2
  (cd "$deps/src" && apt-get source -qq --only-source "$pkg=$version" >/dev/null)
}
fetch_source bullet "$bullet_version" "bullet-3.24*/"
fetch_source libsdl2 "$sdl_version" "libsdl2-2.26.5*/"

# Both libraries are compiled here from short source lists (their own build systems would spend
# minutes configuring); ccache keeps rebuilds cheap.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
cc_launcher=""
command -v ccache >/dev/null && cc_launcher="ccache"
jobs="${LL_JOBS:-$(nproc)}"
mkdir -p "$deps/lib" "$deps/include" "$deps/obj"

build_archive() {  # build_archive NAME COMPILER "FLAGS" SOURCES...: objects into obj/NAME, then lib/libNAME.a
  local name="$1" compiler="$2" flags="$3"; shift 3
  local out="$deps/obj/$name"
  rm -rf "$out"; mkdir -p "$out"
  printf '%s\n' "$@" | LAUNCHER="$cc_launcher" COMPILER="$compiler" FLAGS="$flags" OUT="$out" \
    xargs -P "$jobs" -I{} sh -c 'o="$OUT/$(echo "{}" | tr / _).o"; $LAUNCHER $COMPILER $FLAGS -c "{}" -o "$o"' \
    || { echo "web: building $name failed" >&2; exit 1; }
  rm -f "$deps/lib/lib$name.a"
  emar rcs "$deps/lib/lib$name.a" "$out"/*.o
}

stamp_ok() { [ -f "$deps/$1.stamp" ] && [ "$(cat "$deps/$1.stamp")" = "$2" ]; }

bullet_src="$(compgen -G "$deps/src/bullet-3.24*/" | head -1)src"
if ! stamp_ok bullet "$bullet_version"; then
  echo "web: building Bullet $bullet_version for wasm" >&2
  (cd "$bullet_src" && build_archive bullet em++ "-O2 -DNDEBUG -I$bullet_src -Wno-everything" \
    btLinearMathAll.cpp btBulletCollisionAll.cpp btBulletDynamicsAll.cpp)
  rm -rf "$deps/include/bullet"; mkdir -p "$deps/include/bullet"
  (cd "$bullet_src" && find LinearMath BulletCollision BulletDynamics -name '*.h' -exec cp --parents {} "$deps/include/bullet/" \; &&
    cp btBulletCollisionCommon.h btBulletDynamicsCommon.h "$deps/include/bullet/")
  echo "$bullet_version" >"$deps/bullet.stamp"
fi

sdl_src="$(compgen -G "$deps/src/libsdl2-2.26.5*/" | head -1)"
if ! stamp_ok sdl2 "$sdl_version"; then
  echo "web: building SDL2 $sdl_version for wasm" >&2
  (cd "$sdl_src/src" && build_archive SDL2 emcc "-O2 -DNDEBUG -I$sdl_src/include -Wno-everything" \
    *.c atomic/*.c audio/*.c audio/emscripten/*.c audio/disk/*.c audio/dummy/*.c cpuinfo/*.c events/*.c \
    file/*.c filesystem/emscripten/*.c haptic/*.c haptic/dummy/*.c joystick/SDL_joystick.c \
    joystick/SDL_gamecontroller.c joystick/controller_type.c joystick/emscripten/*.c libm/*.c \
    loadso/dlopen/*.c locale/*.c locale/emscripten/*.c misc/*.c misc/emscripten/*.c power/*.c \
    power/emscripten/*.c render/*.c render/software/*.c render/opengles2/*.c sensor/*.c sensor/dummy/*.c \
    stdlib/*.c thread/*.c thread/generic/*.c timer/*.c timer/unix/*.c video/*.c video/emscripten/*.c \
    video/yuv2rgb/*.c)
  rm -rf "$deps/include/SDL2"; mkdir -p "$deps/include/SDL2"
  cp "$sdl_src"/include/*.h "$deps/include/SDL2/"
  echo "$sdl_version" >"$deps/sdl2.stamp"
fi
