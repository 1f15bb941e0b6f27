#!/usr/bin/env bash
# ./run.sh builds what the game needs to start (the game and the save tool) and nothing of the
# tests or benchmarks: the steps of the targets it names, in a fresh build folder, hold no test or
# benchmark step and do hold the game's.
set -u
root="$1"; work="$2"
rm -rf "$work"; mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }
line="$(grep -E '^bash scripts/build.sh ' "$root/run.sh")" || fail "run.sh has no build line"
targets="$(sed -n 's/.*--target \([^>]*\).*/\1/p' <<<"$line")"
[ -n "$targets" ] || fail "run.sh builds every target: $line"
cmake -S "$root" -B "$work/b" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null || fail "configure"
# Every command the targets need, from a build folder that has built nothing.
# shellcheck disable=SC2086
ninja -C "$work/b" -t commands $targets >"$work/steps" || fail "the steps of $targets"
grep -q -- "-o bin/lumberlane " "$work/steps" || fail "the game is not built: $(tail -c 300 "$work/steps")"
grep -q -- "-o bin/lumberlane-save " "$work/steps" || fail "the save tool is not built"
if grep -qE -- "-o (tests|bench|fuzz)/|bin/lumberlane-bench|_tests " "$work/steps"; then
  fail "run.sh builds tests or benchmarks: $(grep -oE -- "-o (tests|bench|fuzz)/[^ ]*" "$work/steps" | head -3)"
fi
echo "run_script: $(grep -c . "$work/steps") steps, all passed"
