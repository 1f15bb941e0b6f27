#!/usr/bin/env bash
# The first level as a player without steering plays it: F starts the run, the hammers chop the
# trees on the centre line. The run must earn money and wood (in the dump's value store and, once
# G has ended the run, in save.data), and the slices that reached the band ride it on layer 8.
set -euo pipefail
exe="$1" save_tool="$2" work="$3"
rm -rf "$work"
mkdir -p "$work"
fail() { echo "FAIL: $*" >&2; exit 1; }

run() {  # run NAME FRAMES SCRIPT
  printf "$3" >"$work/$1.txt"
  "$exe" --headless --fixed-dt 0.0166667 --data-dir "$work/data_$1" --input "$work/$1.txt" --frames "$2" \
         --dump "$work/$1.json" 2>"$work/$1.log" || fail "run $1: $(tail -3 "$work/$1.log")"
}

# Pairs of runs a tenth of a second apart along the level (the runs are deterministic), and one
# to the end.
for f in 300 400 500 600; do
  run "early$f" "$f" '61 key-up F\n'
  run "later$f" "$((f + 6))" '61 key-up F\n'
done
run ended 1300 '61 key-up F\n1000 key-up G\n'
"$save_tool" dump "$work/data_ended/save.data" >"$work/save.json" || fail "save.data unreadable"

python3 - "$work" <<'PY'
import json, sys
work = sys.argv[1]
def load(name):
    with open(f"{work}/{name}.json") as f:
        return json.load(f)
def comp(o, t):
    return next((c for c in o["components"] if c["type"] == t), None)
def values(d):
    for o in d["objects"]:
        c = comp(o, "ValueManager")
        if c:
            return {v["data"]["type"]: v["data"]["current"] for v in c["fields"]["ValueList"]}
    sys.exit("FAIL: no value store in the dump")
def band(d):
    gen = next(comp(o, "BandGenerator") for o in d["objects"] if comp(o, "BandGenerator"))
    road = next(comp(o, "RoadGenerator") for o in d["objects"] if comp(o, "RoadGenerator"))
    return gen["fields"]["offset"], road["fields"]["roadEnd"]
def riders(d):
    offset, end = band(d)
    out = {}
    for i, o in enumerate(d["objects"]):
        if comp(o, "TreePiece") and o["activeInHierarchy"] and abs(o["position"][0] - offset[0]) < 1e-3:
            out[i] = o
    return out, end

ended = load("ended")
for name, d in (("early500", load("early500")), ("ended", ended)):
    v = values(d)
    if not (v["Money"] > 0 and v["Tree"] > 0):
        sys.exit(f"FAIL: the {name} run earned nothing: {v}")
with open(f"{work}/save.json") as f:
    saved = json.load(f)["gameValues"]
if not (saved["Money"]["current"] > 0 and saved["Tree"]["current"] > 0):
    sys.exit(f"FAIL: save.data holds no earnings: {saved}")
if saved["Tree"]["current"] != values(ended)["Tree"]:
    sys.exit(f"FAIL: save.data wood {saved['Tree']['current']} is not the store's {values(ended)['Tree']}")

moving = []
for f in (300, 400, 500, 600):
    before, end = riders(load(f"early{f}"))
    after, _ = riders(load(f"later{f}"))
    moving += [before[i] for i, o in before.items() if o["position"][2] < end - 1e-3 and i in after
               and after[i]["position"][2] > o["position"][2]]
if not moving:
    sys.exit("FAIL: no slice rides the band in any pair of dumps")
for o in moving:
    if o["layer"] != 8:
        sys.exit(f"FAIL: a rider is on layer {o['layer']}, not 8")
print(f"ok: money {saved['Money']['current']}, wood {saved['Tree']['current']}, {len(moving)} slices riding")
PY
