#!/usr/bin/env bash
# Runs the game executable headless as a user would.
set -u
exe="$1"; work="$2"
rm -rf "$work"; mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }

# Every run has a data folder of its own: none touches the player's progress or waits on its lock.
"$exe" --frames abc >"$work/out" 2>"$work/err"; rc=$?
[ $rc -eq 2 ] || fail "--frames abc gave status $rc, not 2"
grep -q -- "--frames takes a whole number" "$work/err" || fail "--frames abc: no message: $(cat "$work/err")"

"$exe" --version | grep -q '^lumberlane [0-9]' || fail "--version"

"$exe" --headless --frames 30 --data-dir "$work/data" --dump "$work/d.json" || fail "headless run failed"
python3 - "$work/d.json" <<'PY' || fail "dump format"
import json, sys
d = json.load(open(sys.argv[1]))
for k in ("frame", "time", "unscaledTime", "activeScene", "objects", "statics", "log"):
    assert k in d, k
assert d["frame"] == 30, d["frame"]
assert set(d["activeScene"]) == {"index", "name"}
assert d["objects"], "no objects"
for o in d["objects"]:
    for k in ("scene", "path", "active", "activeInHierarchy", "tag", "layer", "position", "rotation",
              "localPosition", "localScale", "components"):
        assert k in o, k
    assert len(o["rotation"]) == 4
    for c in o["components"]:
        assert set(c) == {"type", "enabled", "fields"}, c
PY

# Dumps of chosen frames during the run: the frame they were taken at, and the run goes on to its end.
"$exe" --headless --frames 30 --data-dir "$work/data-at" --dump-at "20:$work/at20.json" --dump-at "10:$work/at10.json" \
  --dump "$work/at30.json" || fail "run with --dump-at failed"
for f in 10 20 30; do
  python3 -c "import json,sys; sys.exit(json.load(open('$work/at$f.json'))['frame'] != $f)" || fail "--dump-at $f"
done

cat >"$work/input.txt" <<'IN'
5 key-down F
6 key-up F
10 pointer-down 360 900
15 pointer-move 300 900
20 pointer-up 300 900
IN
for i in 1 2; do
  "$exe" --headless --frames 40 --fixed-dt 0.02 --seed 42 --input "$work/input.txt" --data-dir "$work/data$i" \
         --record "$work/rec$i.txt" --dump "$work/run$i.json" || fail "run $i"
done
cmp -s "$work/run1.json" "$work/run2.json" || fail "two runs with the same seed and script differ"
grep -q "^10 pointer-down 360 900" "$work/rec1.txt" || fail "the recorder did not write the replayed input"

"$exe" --headless --data-dir "$work/data_err" --input "$work/missing.txt" 2>"$work/err"; rc=$?
[ $rc -eq 2 ] || fail "a missing input script gave status $rc"
printf '3 wiggle\n' >"$work/bad.txt"
"$exe" --headless --data-dir "$work/data_err" --input "$work/bad.txt" 2>"$work/err"; rc=$?
[ $rc -eq 2 ] && grep -q "bad.txt:1: expected" "$work/err" || fail "a bad input script: status $rc, $(cat "$work/err")"
"$exe" --headless --data-dir "$work/data_err" --input "$work" --frames 1 2>"$work/err"; rc=$?
[ $rc -eq 2 ] && grep -q "is a folder" "$work/err" || fail "a folder as input script: status $rc, $(cat "$work/err")"
printf '3 pointer-down nan inf\n' >"$work/nan.txt"
"$exe" --headless --data-dir "$work/data_err" --input "$work/nan.txt" --frames 1 2>"$work/err"; rc=$?
[ $rc -eq 2 ] && grep -q "nan.txt:1: expected" "$work/err" || fail "nan in an input script: status $rc, $(cat "$work/err")"
# The start's parts, once the first frame is done.
"$exe" --headless --data-dir "$work/data_err" --frames 3 --start-times 2>"$work/err"; rc=$?
[ $rc -eq 0 ] && [ "$(grep -c "lumberlane: start: launch .* ms, scene .* ms, first step .* ms, first frame .* ms; in all .* ms" "$work/err")" = 1 ] ||
    fail "--start-times: status $rc, $(cat "$work/err")"
"$exe" --headless --data-dir "$work/data_err" --frames 3 2>"$work/err"
! grep -q "lumberlane: start:" "$work/err" || fail "start times printed without --start-times"
"$exe" --headless --data-dir "$work/data_err" --scene 99 --frames 1 2>"$work/err"; rc=$?
[ $rc -eq 2 ] || fail "--scene 99 gave status $rc"
# A scene named without its folder: the message points at the asset that exists.
"$exe" --headless --scene "Level 1" --frames 1 2>"$work/err"; rc=$?
[ $rc -eq 2 ] && grep -q 'did you mean --scene "Scenes/Level 1"' "$work/err" || fail "--scene Level 1: status $rc, $(cat "$work/err")"
"$exe" --headless --scene "Nowhere" --frames 1 2>"$work/err"; rc=$?
[ $rc -eq 2 ] && ! grep -q "did you mean" "$work/err" || fail "--scene Nowhere suggests a scene: $(cat "$work/err")"
# A broken scene stops the program with the file, the place and what was expected.
mkdir -p "$work/assets/Scenes"
echo '{"scenes": ["Scenes/Bad"]}' >"$work/assets/build.json"
echo '{"objects": [{"layer": "high"}]}' >"$work/assets/Scenes/Bad.json"
LUMBERLANE_ASSETS="$work/assets" "$exe" --headless --data-dir "$work/data_err" --frames 1 2>"$work/err"; rc=$?
[ $rc -eq 1 ] || fail "a broken scene gave status $rc"
grep -q "assets/Scenes/Bad.json: at objects\[0\]/layer: expected a layer from 0 to 31" "$work/err" || fail "broken scene message: $(cat "$work/err")"
# Content that used to crash or escape as a bare JSON library error: a template that includes itself
# (a stack overflow), a number beyond a double's range, one beyond a float's range.
mkdir -p "$work/assets/Templates"
echo '{"template": {"children": [{"template": "Templates/Loop"}]}}' >"$work/assets/Templates/Loop.json"
while IFS='|' read -r body message; do
  echo "$body" >"$work/assets/Scenes/Bad.json"
  LUMBERLANE_ASSETS="$work/assets" "$exe" --headless --frames 1 2>"$work/err"; rc=$?
  [ $rc -eq 1 ] && grep -qF "$message" "$work/err" || fail "$body: status $rc, $(head -c 600 "$work/err")"
done <<'CASES'
{"objects": [{"template": "Templates/Loop"}]}|expected a template that does not include itself (assets/Templates/Loop.json includes assets/Templates/Loop.json)
{"objects": [{"position": [0, 1e999, 0]}]}|assets/Scenes/Bad.json: at objects[0]/position[1]: expected a number from -1.7e308 to 1.7e308
{"objects": [{"position": [0, 0, 1e39]}]}|assets/Scenes/Bad.json: at objects[0]/position[2]: expected a number from -3.4e38 to 3.4e38
CASES
# A bad input-script line of megabytes is quoted only in part.
python3 -c "print('3 pointer-down ' + '7' * 5000000)" >"$work/long.txt"
"$exe" --headless --input "$work/long.txt" --frames 1 2>"$work/err"; rc=$?
[ $rc -eq 2 ] && grep -q "long.txt:1: expected" "$work/err" && [ "$(wc -c <"$work/err")" -lt 1000 ] \
  || fail "a 5 MB bad input line: status $rc, $(wc -c <"$work/err") bytes of message"
# No display: a windowed run says so and stops instead of running unseen.
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 "$exe" --frames 600 --data-dir "$work/data_nodisplay" \
  >"$work/out" 2>"$work/err"; rc=$?
[ $rc -eq 1 ] && grep -q -- "--headless" "$work/err" || fail "no display: status $rc, $(tail -2 "$work/err")"
# ... and the game's own message comes first: nothing from the display libraries before it.
grep -q "XDG_RUNTIME_DIR" "$work/err" && fail "no display: a stray line before the message: $(head -2 "$work/err")"
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR timeout 60 "$exe" --frames 5 \
  --data-dir "$work/data_nodisplay" 2>"$work/err"; rc=$?
[ $rc -eq 1 ] && ! grep -q "XDG_RUNTIME_DIR" "$work/err" || fail "no display nor XDG_RUNTIME_DIR: status $rc, $(head -2 "$work/err")"
# A packaged settings asset that is broken stops the game instead of running on defaults.
assets_src="$(cd "$(dirname "$0")/../.." && pwd)/assets"
cp -r "$assets_src" "$work/game_assets"
echo '{"type": "SettingsData", "fields": {"otherSettings": {"fadeTime": -1}}}' >"$work/game_assets/SettingsData.json"
LUMBERLANE_ASSETS="$work/game_assets" "$exe" --headless --frames 5 --data-dir "$work/data_bad" 2>"$work/err"; rc=$?
[ $rc -eq 1 ] && grep -q "fadeTime: expected a time in seconds, 0 or more" "$work/err" \
  || fail "a negative fadeTime: status $rc, $(tail -2 "$work/err")"
echo "app_cli: all passed"
