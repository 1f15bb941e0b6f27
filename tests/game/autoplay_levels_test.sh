#!/usr/bin/env bash
# The game playing itself for N levels from the loading scene with an empty data folder: it exits
# cleanly, the save record is at level N, money and house progress grew, at least one house was
# completed, and the log holds no warning or error.
set -u
exe="$1"; work="$2"; levels="${3:-10}"
rm -rf "$work"; mkdir -p "$work/data"
fail() { echo "FAIL: $*"; exit 1; }

"$exe" --headless --fixed-dt 0.0166667 --seed 7 --autoplay --levels "$levels" --data-dir "$work/data" \
       --dump "$work/dump.json" 2>"$work/log.txt" || fail "autoplay $levels levels: $(tail -3 "$work/log.txt")"
[ -s "$work/data/save.data" ] || fail "no save.data"
python3 - "$work/dump.json" "$levels" <<'PY' || fail "after $levels autoplay levels"
import json, sys
d, levels = json.load(open(sys.argv[1])), int(sys.argv[2])
save = d["statics"]["BA"]["SaveData"]
assert save["level"] == levels, ("level", save["level"])
money = save["gameValues"].get("Money", save["gameValues"].get("0", {}))
money = money.get("amount", money) if isinstance(money, dict) else money
assert float(money) > 0, ("money", save["gameValues"])
assert save["houseIndex"] > 0 or save["firstLoopCompleted"], ("no house completed", save)
bad = [l for l in d["log"] if l["level"] in ("warning", "error")]
assert not bad, bad[:5]
PY
echo "autoplay $levels levels: ok"
