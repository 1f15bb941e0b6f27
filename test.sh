#!/usr/bin/env bash
# Sets up a Debian machine, builds everything and runs the whole test suite:
# the release build and its tests, the web page and its browser test, then the engine's tests again
# under address and undefined-behaviour sanitizers, then a short bounded run of the fuzzers. Exit
# status is non-zero on any failure.
set -uo pipefail
cd "$(dirname "$0")"
bash scripts/setup.sh || exit 1
jobs="${LL_JOBS:-$(nproc)}"
# Unity builds (see LL_UNITY in CMakeLists.txt): a clean build several times faster; LL_UNITY=OFF builds
# file by file.
unity="-DLL_UNITY=${LL_UNITY:-ON}"
status=0

echo "== release build"
bash scripts/build.sh build -DCMAKE_BUILD_TYPE=Release "$unity" || exit 1
echo "== tests (release)"
ctest --test-dir build --output-on-failure -j "$jobs" || status=1

echo "== web build"
# The browser page (build/web/): emscripten, and Bullet and SDL2 from Debian's sources (cached).
if bash scripts/web.sh; then
  echo "== browser test"
  # The page in headless Chromium with touch: menu, run, house, end panel, the save after a reload and
  # a browser restart; the speed and size figures it prints are compared with the native headless run.
  bash tests/web/run.sh --dir build/web --shots build/web-shots --native build/bin/lumberlane || status=1
else
  status=1
fi

echo "== sanitizer build (address, undefined)"
if bash scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
     -DLL_SANITIZE=ON -DLL_BENCH=OFF "$unity"; then
  echo "== tests (sanitizers)"
  # tests/lsan.supp: leaks of the system's libraries (D-Bus) that windowed runs meet; never the game's.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
    ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE "render|nosan" || status=1
else
  status=1
fi

if [ -d fuzz ] && ls fuzz/*/CMakeLists.txt >/dev/null 2>&1; then
  echo "== fuzzers (bounded)"
  if CC=clang CXX=clang++ bash scripts/build.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLL_FUZZ=ON -DLL_BENCH=OFF "$unity" -- \
       --target fuzzers; then
    bash scripts/run_fuzzers.sh build-fuzz "${LL_FUZZ_SECONDS:-30}" || status=1
  else
    status=1
  fi
fi

if [ $status -eq 0 ]; then echo "test.sh: all passed"; else echo "test.sh: FAILURES"; fi
exit $status
