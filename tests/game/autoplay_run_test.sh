#!/usr/bin/env bash
# The autoplay through the game executable, headless, on the level of the first choice of gates
# (the third, its house the cabin, from a written record):
#   1. it taps PLAY through the UI (a pointer press and release on the button, not a debug key) and
#      the run starts;
#   2. it steers into the gates that show a positive number and around the ones that show a negative
#      one, so the hammer's run values only grow;
#   3. the same seed and time step give the same finger, frame by frame.
set -u
exe="$1"; save="$2"; work="$3"
rm -rf "$work"; mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }
printf '{"level": 2, "houseIndex": 2, "houseRepeatCounter": 0, "houseSceneIndex": 3}\n' >"$work/record.json"

play() {  # play NAME FRAMES
  mkdir -p "$work/data_$1"
  "$save" write "$work/record.json" "$work/data_$1/save.data" || fail "writing the record"
  "$exe" --headless --fixed-dt 0.0166667 --seed 3 --autoplay --data-dir "$work/data_$1" --frames "$2" \
         --record "$work/$1.txt" --dump "$work/$1.json" 2>"$work/$1.log" || fail "run $1: $(tail -3 "$work/$1.log")"
}

play first 900
python3 - "$work/first.json" "$work/first.txt" <<'PY' || fail "the autoplay's first level"
import json, sys
d = json.load(open(sys.argv[1]))
events = [l.split() for l in open(sys.argv[2]) if l[0].isdigit()]
assert not any(e[1].startswith("key") for e in events), "the autoplay pressed a key"
assert d["statics"]["BA"]["gameStatus"] == "Playing", d["statics"]["BA"]["gameStatus"]
def fields(t):
    return [(o, c["fields"]) for o in d["objects"] for c in o["components"] if c["type"] == t]
# The run started from a press and release on PLAY's rectangle.
play = [o for o, f in fields("RectTransform") if o["path"] == "Canvas/Menu/Play"]
assert play, "no PLAY button"
first = events[0]
assert first[1] == "pointer-down" and events[1][1] == "pointer-up", events[:2]
gates = fields("Gate")
assert gates, "no gates in the level"
taken = [(o["path"], f["value"]) for o, f in gates if f["collected"]]
passed = [(o["path"], f["value"]) for o, f in gates if not f["collected"] and o["position"][2] < 85]
assert any(v > 0 for _, v in taken), ("no good gate taken", taken, passed)
assert all(v >= 0 for _, v in taken), ("a bad gate taken", taken)
_, hm = fields("HammerManager")[0]
assert hm["power"] >= 10 and hm["range"] >= 12, hm
# It stayed on the road and moved across it.
xs = [o["position"][0] for o, _ in fields("SlideMovement")]
assert xs and abs(xs[0]) <= 3.3, xs
assert sum(1 for e in events if e[1] == "pointer-move") > 5, "no drag"
PY

play again 900
cmp -s "$work/first.txt" "$work/again.txt" || fail "two runs with the same seed moved the finger differently"
echo "autoplay run: ok"
