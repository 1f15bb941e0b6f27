#!/usr/bin/env bash
# The first two houses of the shipped game, played by the autoplay from an empty data folder with a
# few seeds: the wood cabin on the first level and the cottage (wood, stone, glass and brick) on the
# second are both completed there, so save.data has moved on to the third house.
# usage: autoplay_houses_test.sh GAME SAVE-TOOL WORK
set -u
exe="$1"; save_tool="$2"; work="$3"
rm -rf "$work"; mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }

for seed in 1 2 3; do
  data="$work/data$seed"
  "$exe" --headless --fixed-dt 0.0166667 --seed "$seed" --autoplay --levels 2 --data-dir "$data" \
         --dump "$work/dump$seed.json" 2>"$work/log$seed.txt" || fail "seed $seed: $(tail -3 "$work/log$seed.txt")"
  "$save_tool" dump "$data/save.data" >"$work/save$seed.json" || fail "seed $seed: save.data does not read back"
  python3 - "$work/dump$seed.json" "$work/save$seed.json" "$seed" <<'PY' || fail "seed $seed"
import json, sys
d, save = json.load(open(sys.argv[1])), json.load(open(sys.argv[2]))
results = [l["text"] for l in d["log"] if l["text"].startswith("Autoplay: level")]
short = [o["path"].split("/")[-2] + " " + c["fields"]["text"] for o in d["objects"] if o["path"].endswith("Need/Count")
         for c in o["components"] if c["type"] == "Text" and c["fields"].get("text") not in ("0", None)]
assert results == ["Autoplay: level 1 finished, won", "Autoplay: level 2 finished, won"], (results, "still short:", short)
assert save["houseIndex"] == 2 and save["houseRepeatCounter"] == 0, save
PY
done
echo "autoplay houses: ok"
