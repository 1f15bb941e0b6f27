#!/usr/bin/env bash
# The end of the run through the game executable, headless, from the loading scene:
#   1. F, no steering, the finger held from just after the start: the first level's field pays, the
#      house is placed piece by piece and completed (a win); Continue then chooses the next house's
#      first scene, and save.data holds the advanced level and house and that scene;
#   2. a record whose house needs glass, on a level scene with no glass on its road: the hold ends in
#      a loss that keeps the placed pieces in the record, and Retry moves on to the house's next scene;
#   3. the debug key Space (1000 of each material) on that level completes the house;
#   4. the template level system with the same content: the level template spawned into the one
#      level scene carries the field and the house.
set -u
exe="$1"; save="$2"; work="$3"
rm -rf "$work"; mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }

run() {  # run NAME DATA FRAMES SCRIPT-TEXT [extra options]
  printf '%b' "$4" >"$work/$1.txt"
  "$exe" --headless --fixed-dt 0.0166667 --data-dir "$work/$2" --input "$work/$1.txt" --frames "$3" \
         --dump "$work/$1.json" "${@:5}" 2>"$work/$1.log" || fail "run $1: $(tail -3 "$work/$1.log")"
}

check() {  # check NAME DATA PYTHON-ASSERTIONS
  "$save" dump "$work/$2/save.data" >"$work/$1.save.json" || fail "save dump of $1"
  python3 - "$work/$1.json" "$work/$1.save.json" "$3" <<'PY' || fail "checks of $1"
import json, sys
d = json.load(open(sys.argv[1]))
save = json.load(open(sys.argv[2]))
def comps(t):
    return [(o, c["fields"]) for o in d["objects"] for c in o["components"] if c["type"] == t]
def comp(t):
    found = comps(t)
    assert found, "no " + t
    return found[0]
status = d["statics"]["BA"]["gameStatus"]
scene = d["activeScene"]["name"]
exec(sys.argv[3])
PY
}

# Clicks after the end panel shows: the button of the win and the lose panel sits at (360, 600).
click='1300 pointer-up 360 400\n1310 pointer-down 360 600\n1314 pointer-up 360 600\n'
hold='61 key-up F\n70 pointer-down 360 400\n'

# 1. The first level won without steering.
run won d1 1250 "$hold"
check won d1 '
assert scene == "Level 1", scene
house_obj, house = comp("House")
assert house_obj["path"].endswith("EndGame/Hut"), house_obj["path"]
assert house["buildingStarted"] and house["placedCount"] == house["totalPieceCount"] > 0, house
assert status == "Win", status
_, values = comp("ValueManager")
money = [v["data"] for v in values["ValueList"] if v["data"]["type"] == "Money"][0]
blocks = comps("Block")
broken = [b for _, b in blocks if b["broken"]]
assert len(blocks) > 20 and broken, (len(blocks), len(broken))
assert save["level"] == 1, save
assert save["houseIndex"] == 1 and save["houseRepeatCounter"] == 0, save
assert save["houseBuildData"] == {} and save["houseBuildDataSequential"] == {}, save
'
run won_continue d1c 1500 "$hold$click"
check won_continue d1c '
assert save["houseSceneIndex"] == 2, save["houseSceneIndex"]
assert scene == "Level 2", scene
'

# 2. The garden house (glass windows; built on scenes 8 and 9) started on scene 7, the quarry, which
#    holds no glass: its pieces up to the windows are placed, then nothing can be.
garden='{"level": 0, "houseIndex": 7, "houseRepeatCounter": 0, "houseSceneIndex": 7}'
for d in d2 d2c d3; do
  mkdir -p "$work/$d"; printf '%s\n' "$garden" >"$work/$d.record.json"
  "$save" write "$work/$d.record.json" "$work/$d/save.data" || fail "writing the record of $d"
done
run lost d2 1500 "$hold"
check lost d2 '
assert scene == "Level 7", scene
house_obj, house = comp("House")
assert house_obj["path"].endswith("EndGame/Garden House"), house_obj["path"]
assert 0 < house["placedCount"] < house["totalPieceCount"], house
assert status == "Lose", status
windows = [g for o, g in comps("HousePieceParent") if o["path"].endswith("/Windows")][0]
assert windows["_index"] == 0, windows
assert save["level"] == 1 and save["houseIndex"] == 7 and save["houseRepeatCounter"] == 1, save
seq = save["houseBuildDataSequential"]
assert seq and sum(seq.values()) == house["placedCount"], (seq, house["placedCount"])
'
retry='1450 pointer-up 360 400\n1460 pointer-down 360 600\n1464 pointer-up 360 600\n'
run lost_retry d2c 1650 "$hold$retry"
check lost_retry d2c '
assert save["houseRepeatCounter"] == 1, save
assert save["houseSceneIndex"] == 9, save["houseSceneIndex"]
assert scene == "Level 9", scene
'

# 3. The debug key Space on the same level: enough of every material, the house is completed.
run space d3 1300 "${hold}100 key-down Space\n101 key-up Space\n"
check space d3 '
assert scene == "Level 7", scene
_, house = comp("House")
assert house["placedCount"] == house["totalPieceCount"], house
assert status == "Win", status
assert save["houseIndex"] == 8 and save["houseRepeatCounter"] == 0 and save["level"] == 1, save
'

# 4. The template level system on the shipped content.
assets="$work/assets"
mkdir -p "$assets"
src="$(cd "$(dirname "$0")/../../assets" && pwd)"
for f in "$src"/*; do
  case "$(basename "$f")" in SettingsData.json|build.json) ;; *) ln -s "$f" "$assets/$(basename "$f")" ;; esac
done
sed 's/"levelSystem": "Scenes"/"levelSystem": "Template"/' "$src/SettingsData.json" >"$assets/SettingsData.json"
printf '{"scenes": ["Scenes/Loading", "Scenes/Level"]}\n' >"$assets/build.json"
LUMBERLANE_ASSETS="$assets" run template d4 1250 "$hold"
check template d4 '
assert scene == "Level", scene
level = [o for o, _ in comps("LevelManager")]
assert level, "no level manager"
house_obj, house = comp("House")
assert "Level 1" in house_obj["path"] and house_obj["path"].endswith("EndGame/Hut"), house_obj["path"]
assert house["placedCount"] == house["totalPieceCount"] and status == "Win", (house, status)
'
echo "endgame flow: all checks passed"
