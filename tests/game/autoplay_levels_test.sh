#!/usr/bin/env bash
# The game playing itself for N levels from the loading scene with an empty data folder: it exits
# cleanly, save.data is at level N, it holds money (a fresh record has none) and at least one
# completed house, and the log holds no warning or error.
# usage: autoplay_levels_test.sh GAME SAVE-TOOL WORK LEVELS
set -u
exe="$1"; save_tool="$2"; work="$3"; levels="$4"
rm -rf "$work"; mkdir -p "$work/data"
fail() { echo "FAIL: $*"; exit 1; }

"$exe" --headless --fixed-dt 0.0166667 --seed 7 --autoplay --levels "$levels" --data-dir "$work/data" \
       --dump "$work/dump.json" 2>"$work/log.txt" || fail "autoplay $levels levels: $(tail -3 "$work/log.txt")"
"$save_tool" dump "$work/data/save.data" >"$work/save.json" || fail "save.data does not read back"
python3 - "$work/dump.json" "$work/save.json" "$levels" <<'PY' || fail "after $levels autoplay levels"
import json, sys
d, save, levels = json.load(open(sys.argv[1])), json.load(open(sys.argv[2])), int(sys.argv[3])
assert save["level"] == levels, ("level in save.data", save["level"])
values = save["gameValues"]
assert values["Money"]["earned"] > 0 and values["Money"]["current"] > 0, ("no money earned", values["Money"])
assert save["houseIndex"] > 0 or save["firstLoopCompleted"], ("no house completed", save)
bad = [l for l in d["log"] if l["level"] in ("warning", "error")]
assert not bad, bad[:5]
PY
echo "autoplay $levels levels: ok"
