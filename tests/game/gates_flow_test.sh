#!/usr/bin/env bash
# The level of the first gate (the second level, its house the shed) run through the game
# executable headless, F released and no steering: the hammers strike the gate on the centre line
# (its number grows during the run), the character runs through it, and the hammer's run values
# change by the collected number; the side gates are left.
set -u
exe="$1"; save="$2"; work="$3"
rm -rf "$work"; mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }
printf '61 key-up F\n' >"$work/script.txt"
printf '{"level": 1, "houseIndex": 1, "houseRepeatCounter": 0, "houseSceneIndex": 2}\n' >"$work/record.json"
for frames in 62 1500; do
  mkdir -p "$work/data_$frames"
  "$save" write "$work/record.json" "$work/data_$frames/save.data" || fail "writing the record"
  "$exe" --headless --fixed-dt 0.0166667 --data-dir "$work/data_$frames" --input "$work/script.txt" \
         --frames "$frames" --dump "$work/dump_$frames.json" 2>"$work/log_$frames.txt" \
    || fail "run to frame $frames: $(tail -3 "$work/log_$frames.txt")"
done
python3 - "$work/dump_62.json" "$work/dump_1500.json" <<'PY' || fail "dump checks"
import json, sys

def load(path):
    d = json.load(open(path))
    gates, hammers = {}, None
    for o in d["objects"]:
        for c in o["components"]:
            if c["type"] == "Gate":
                gates[o["path"]] = (o, c["fields"])
            elif c["type"] == "HammerManager":
                hammers = c["fields"]
    errors = [e["text"] for e in d["log"] if e["level"] == "error"]
    assert not errors, errors
    return gates, hammers

start_gates, start = load(sys.argv[1])
end_gates, end = load(sys.argv[2])
assert start_gates, "no gates on the level of the first gate"
# The gates standing on the centre line; a straight run meets them.
centre = [p for p, (o, f) in start_gates.items() if abs(o["position"][0]) < 0.01]
assert len(centre) == 1, ("one gate on the centre line", centre)
path = centre[0]
authored = start_gates[path][1]["value"]
assert authored > 0, ("the centre gate is a good one", authored)
o, gate = end_gates[path]
assert gate["kind"] == "Power", gate["kind"]
assert gate["reactionCounter"] > 0 and gate["value"] != authored, ("struck during the run", gate)
assert gate["value"] == authored + gate["reactionCounter"] * gate["addition"], gate
assert gate["collected"] and not o["active"], ("run through and shrunk away", gate, o["active"])
want = start["power"] + end["powerMultiplier"] * gate["value"]
assert abs(end["power"] - want) < 1e-4, ("power", start["power"], gate["value"], end["power"])
for k in ("fireRate", "range"):
    assert end[k] == start[k], (k, start[k], end[k])
others = [p for p, (o, f) in end_gates.items() if p != path and f["collected"]]
assert not others, ("a straight run takes no side gate", others)
print("centre gate %s: %d -> %d in %d strikes; power %g -> %g" %
      (path, authored, gate["value"], gate["reactionCounter"], start["power"], end["power"]))
PY
echo "gates flow: all passed"
