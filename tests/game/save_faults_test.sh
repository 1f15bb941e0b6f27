#!/usr/bin/env bash
# The progress file as a hostile folder or a second game meets it, through the game executable:
# a save.data that is a FIFO or a link to /dev/zero is refused at once and kept aside, a linked
# save.data is written through to the file it points to, a second game on a folder in use stops
# with status 1, and a negative amount in the record is brought to 0 with a warning.
set -u
exe="$1"; save_tool="$2"; work="$3"
rm -rf "$work"; mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }
# PLAY tapped once the loading scene and the fade are over, then G wins: the record is saved.
printf '90 pointer-down 360 680\n92 pointer-up 360 680\n120 key-up G\n' >"$work/win.txt"

game() {  # game NAME DATA_DIR FRAMES [ARGS...]: runs headless under a time limit, status in $rc
  local name="$1" data="$2" frames="$3"; shift 3
  timeout 60 "$exe" --headless --fixed-dt 0.0166667 --data-dir "$data" --frames "$frames" \
    --dump "$work/$name.json" "$@" >"$work/$name.out" 2>"$work/$name.log"
  rc=$?
}

# Not a save file: refused without being read (a FIFO used to block the game before its first
# frame, /dev/zero to be read until memory ran out), kept aside, and a fresh record used.
for kind in fifo zero; do
  data="$work/$kind"; mkdir -p "$data"
  if [ "$kind" = fifo ]; then mkfifo "$data/save.data"; else ln -s /dev/zero "$data/save.data"; fi
  # A game that reads /dev/zero must not take the machine's memory with it (the sanitizers' own
  # reservations need no such limit, and would not work under one).
  if [ "$kind" = zero ] && ! grep -q __asan_init "$exe"; then
    (ulimit -v 4000000; game "$kind" "$data" 30; exit "$rc"); rc=$?
  else
    game "$kind" "$data" 30
  fi
  [ "$rc" = 0 ] || fail "$kind: exit $rc (124 is the time limit): $(tail -3 "$work/$kind.log")"
  ls "$data"/save.data.bad-* >/dev/null 2>&1 || fail "$kind: not kept aside: $(ls -la "$data")"
  python3 - "$work/$kind.json" "$kind" <<'PY' || fail "$kind: the dump"
import json, sys
d = json.load(open(sys.argv[1]))
want = {"fifo": "is a FIFO", "zero": "is a character device"}[sys.argv[2]]
errors = [e["text"] for e in d["log"] if e["level"] == "error"]
assert any(want in e and "kept as" in e for e in errors), errors
assert d["statics"]["BA"]["SaveData"]["level"] == 0
PY
done
[ -e /dev/zero ] && [ -c /dev/zero ] || fail "/dev/zero itself was touched"

# A linked save.data stays a link; the file it points to holds the saved record.
data="$work/linked"; mkdir -p "$data" "$work/elsewhere"
ln -s ../elsewhere/progress.data "$data/save.data"
game linked "$data" 150 --input "$work/win.txt"
[ "$rc" = 0 ] || fail "linked: exit $rc: $(tail -3 "$work/linked.log")"
[ -L "$data/save.data" ] || fail "linked: save.data is no longer a link"
"$save_tool" dump "$work/elsewhere/progress.data" >"$work/linked.save.json" || fail "linked: no record at the target"
python3 -c "import json,sys; assert json.load(open(sys.argv[1]))['level'] == 1" "$work/linked.save.json" \
  || fail "linked: the target does not hold the won level: $(cat "$work/linked.save.json")"
ls -A "$work/elsewhere" "$data" | grep -q '\.tmp' && fail "linked: a temporary file was left"

# Two games on one folder: the second says the folder is in use and stops with status 1.
data="$work/shared"; mkdir -p "$data"
"$exe" --headless --data-dir "$data" --frames 100000000 >/dev/null 2>&1 &
first=$!
for _ in $(seq 100); do [ -s "$data/lumberlane.lock" ] && break; sleep 0.05; done
game second "$data" 10
kill "$first"; wait "$first" 2>/dev/null
[ "$rc" = 1 ] || fail "second game on a folder in use: exit $rc"
grep -q "is in use by another game (process $first)" "$work/second.log" || fail "second game: $(cat "$work/second.log")"
[ -e "$work/second.json" ] && fail "the second game ran"
game third "$data" 10
[ "$rc" = 0 ] || fail "after the first game ended the folder stays locked: $(cat "$work/third.log")"

# A negative amount in a record made elsewhere: brought to 0 on load with a warning naming it.
data="$work/negative"; mkdir -p "$data"
cat >"$work/negative.json" <<'JSON'
{"level": 0, "sounds": true, "haptics": true, "upgradeData": {}, "gameValues": {"Tree": {"type": "Tree",
 "current": 5.5, "earned": 0, "spend": 0}}, "houseIndex": 0, "houseRepeatCounter": 0, "houseSceneIndex": 1,
 "houseBuildDataSequential": {}, "houseBuildData": {}, "firstLoopCompleted": false}
JSON
"$save_tool" write "$work/negative.json" "$data/save.data" || fail "could not write the record"
# 5.5 as a little-endian float is 00 00 b0 40; with its sign bit set it is -5.5.
python3 - "$data/save.data" <<'PY' || fail "could not make the amount negative"
import sys
b = open(sys.argv[1], "rb").read()
assert b.count(b"\x00\x00\xb0\x40") == 1
open(sys.argv[1], "wb").write(b.replace(b"\x00\x00\xb0\x40", b"\x00\x00\xb0\xc0"))
PY
"$save_tool" dump "$data/save.data" | grep -q '"current":-5.5' || fail "the record does not hold -5.5"
game negative "$data" 30
[ "$rc" = 0 ] || fail "negative: exit $rc"
python3 - "$work/negative.json" <<'PY' || fail "a negative amount is kept"
import json, sys
d = json.load(open(sys.argv[1]))
warnings = [e["text"] for e in d["log"] if e["level"] == "warning"]
assert any("gameValues[1].current -5.5 is below 0; using 0" in w for w in warnings), warnings
assert d["statics"]["BA"]["SaveData"]["gameValues"]["Tree"]["current"] == 0
PY
echo "save faults: all passed"
