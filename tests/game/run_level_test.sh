#!/usr/bin/env bash
# The shipped first level through the game executable, headless, driven by input scripts:
#   1. F released at frame 61 and nothing else: the character runs along +z down the middle, the end
#      section slows it to EndGameSpeed and switches the camera, and the finish hides it;
#   2. a drag: N pixels move it by N x 0.01 x sensitivity, a drag past the side limit leaves it on the
#      limit and dragging back moves it off at once; hammers are thrown and come back to their pools;
#   3. the Space key jumps to the end section and adds 1000 to every value.
set -u
exe="$1"; work="$2"
rm -rf "$work"; mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }

run() {  # run NAME FRAMES SCRIPT-TEXT
  printf '%b' "$3" >"$work/$1.txt"
  "$exe" --headless --fixed-dt 0.0166667 --data-dir "$work/data_$1_$2" --input "$work/$1.txt" --frames "$2" \
         --dump "$work/$1_$2.json" 2>"$work/$1_$2.log" || fail "run $1 $2: $(tail -3 "$work/$1_$2.log")"
}

check() {  # check NAME FRAMES PYTHON-ASSERTIONS
  python3 - "$work/$1_$2.json" "$3" <<'PY' || fail "dump $1 at frame $2"
import json, sys
d = json.load(open(sys.argv[1]))
def comp(t):
    for o in d["objects"]:
        for c in o["components"]:
            if c["type"] == t:
                return o, c["fields"]
    raise AssertionError("no " + t)
def comps(t):
    return [(o, c["fields"]) for o in d["objects"] for c in o["components"] if c["type"] == t]
player, slide = comp("SlideMovement")
_, pm = comp("PlayerManager")
_, cams = comp("VirtualCameraManager")
_, road = comp("RoadChecker")
_, hm = comp("HammerManager")
exec(sys.argv[2])
PY
}

# 1. The whole first level without steering.
f61='61 key-up F\n'
run straight 600 "$f61"
check straight 600 '
assert player["active"], "hidden before the finish"
assert player["position"][0] == 0, player["position"]
assert player["position"][2] > 40, player["position"]
assert cams["currentType"] == "Game", cams
assert slide["forwardSpeed"] == pm["GameSpeed"], slide
assert road["currentRoad"] == "Game"
'
run straight 1100 "$f61"
check straight 1100 '
assert not player["active"], "still running after the finish"
assert player["position"][0] == 0, player["position"]
assert player["position"][2] > 95, player["position"]
assert cams["currentType"] == "EndGame", cams
assert road["currentRoad"] == "EndGame", road
assert slide["forwardSpeed"] == pm["EndGameSpeed"], (slide["forwardSpeed"], pm["EndGameSpeed"])
_, gm = comp("GameManager")
assert gm["finished"]
'
# The end section came before the finish: at the frame the road first reads EndGame the player runs.
run straight 920 "$f61"
check straight 920 '
assert player["active"]
assert road["currentRoad"] == "EndGame" and cams["currentType"] == "EndGame"
assert slide["forwardSpeed"] == pm["EndGameSpeed"]
'

# 2. Steering: sensitivity from the template, the pointer-down frame moves nothing.
drag='61 key-up F\n200 pointer-down 360 600\n201 pointer-move 460 600\n'
run drag 200 "$drag"
check drag 200 'assert player["position"][0] == 0, player["position"]'
run drag 201 "$drag"
check drag 201 '
x = player["position"][0]
want = 100 * 0.01 * slide["sensitivity"]
assert abs(x - want) < 1e-4, (x, want)
'
past="$drag"'202 pointer-move 1300 600\n203 pointer-move 1100 600\n'
run past 202 "$past"
check past 202 'assert player["position"][0] == slide["sideLimits"][1], (player["position"], slide["sideLimits"])'
run past 203 "$past"
check past 203 '
want = slide["sideLimits"][1] - 200 * 0.01 * slide["sensitivity"]
assert abs(player["position"][0] - want) < 1e-4, (player["position"], want)
'
# Throws happen and every throwable is in the pool, the hand or the air.
run drag 400 "$drag"
check drag 400 '
holders = comps("HammerHolder")
states = [f["state"] for _, f in holders]
assert "Flying" in states or "Returning" in states, states
_, cur = [(o, f) for o, f in comps("Hammer") if o["active"]][0]
assert len(cur["hammerHolders"]) + (1 if cur["throwedHolder"] else 0) <= len(cur["holders"]), cur
'

# 3. The debug jump.
run space 100 '61 key-up F\n100 key-down Space\n'
check space 100 '
z = player["position"][2]
ends = [f for _, f in comps("RoadObject") if f["type"] == "EndGame"]
assert ends, "no end section"
assert ends[0]["zStart"] - 1 <= z < ends[0]["zStart"] - 1 + 0.3, (z, ends[0]["zStart"])
_, values = comp("ValueManager")
earned = [v["data"]["earned"] for v in values["ValueList"]]
assert len(earned) == 6 and all(e >= 1000 for e in earned), earned
'
echo "run level: all passed"
