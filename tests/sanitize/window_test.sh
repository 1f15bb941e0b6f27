#!/usr/bin/env bash
# window_test.sh GAME PROBE SUPPRESSIONS WORK: under Xvfb, with the leak suppressions, a windowed run
# of the game and of the probe exit cleanly, and the probe's deliberate leak is still reported.
set -uo pipefail
game="$1"; probe="$2"; supp="$3"; work="$4"
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed: skipped"; exit 77; }
rm -rf "$work"; mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$supp:print_suppressions=0"
run() { xvfb-run -a -s "-screen 0 720x1280x24" "$@"; }

run "$game" --window 720x1280 --frames 30 --data-dir "$work/data" >"$work/game.txt" 2>&1; rc=$?
[ $rc -eq 0 ] || fail "the windowed game under the sanitizers: status $rc; $(grep -A6 -E 'ERROR|leak of' "$work/game.txt" | head -40)"

run "$probe" >"$work/clean.txt" 2>&1; rc=$?
[ $rc -eq 0 ] || fail "the leak probe without a leak: status $rc; $(grep -A6 -E 'ERROR|leak of' "$work/clean.txt" | head -40)"

run "$probe" leak >"$work/leak.txt" 2>&1; rc=$?
[ $rc -ne 0 ] || fail "the deliberate leak was not reported (status 0)"
grep -q "4242 byte(s)" "$work/leak.txt" && grep -q "DeliberateLeak" "$work/leak.txt" \
  || fail "the report does not name the deliberate leak: $(grep -A8 'leak of' "$work/leak.txt" | head -30)"
leaks=$(grep -c -E "^(Direct|Indirect) leak of" "$work/leak.txt")
[ "$leaks" -eq 1 ] || fail "$leaks leaks reported where only the deliberate one should be: $(grep -A6 'leak of' "$work/leak.txt" | head -40)"
echo "sanitizer_window: all passed"
