#!/usr/bin/env python3
"""Authored values that would break a level, through the game executable on small broken copies of
the shipped content (LUMBERLANE_ASSETS): each must stop the program at load with status 1 and a
message naming the file, the place in it and what was expected. The unbroken copy must run. Then
one value that content may hold but the run must clamp: an upgrade whose falling increments take
the hammer's range below 0 leaves the range at 0 in the dump.

usage: level_values_test.py GAME SAVE_TOOL WORK_DIR ASSETS_DIR"""
import json
import os
import shutil
import subprocess
import sys

game, tool, work, source = sys.argv[1:5]
shutil.rmtree(work, ignore_errors=True)
assets = os.path.join(work, "assets")
shutil.copytree(source, assets)
failures = []


def find(node, name):
    """The object called name anywhere under node (object descriptions of a scene or template)."""
    if node.get("name") == name:
        return node
    for child in node.get("children", []):
        found = find(child, name)
        if found:
            return found
    return None


def component(node, kind):
    return next(c for c in node["components"] if c["type"] == kind)


def fields(rel, path, kind):
    """An edit of the fields of component `kind` on the object `path` (names, outermost first)."""
    def edit(doc, change):
        node = doc["template"]
        for name in path:
            node = find(node, name)
        change(component(node, kind).setdefault("fields", {}))
    return edit


def drop_component(path, kind):
    def edit(doc):
        node = doc["template"]
        for name in path:
            node = find(node, name)
        node["components"] = [c for c in node["components"] if c["type"] != kind]
    return edit


def set_field(rel, path, kind, key, value):
    base = fields(rel, path, kind)
    return rel, lambda doc: base(doc, lambda f: f.__setitem__(key, value))


def upgrade(name, **values):
    def edit(doc):
        entry = next(u for u in doc["fields"]["upgrades"] if u["saveName"] == name)
        entry.update(values)
    return "UpgradeSettings.json", edit


def road_length(index, length):
    def edit(doc):
        road = component(find(doc["template"], "Road"), "RoadGenerator")
        road["fields"]["roads"][index]["length"] = length
    return "Levels/Level 1.json", edit


PLAYER, BUMPER = "Templates/Player.json", "Templates/Run/Bumper.json"
ENDGAME, CABIN = "Templates/EndGame/EndGame.json", "Templates/Houses/Cabin.json"
# name, (file, edit), what the message must hold besides the file
CASES = [
    ("knock-back without its mover", (BUMPER, drop_component([], "CurveMover")),
     ["Bumper/ForceBackOnTouch/curveMover", "expected a CurveMover on the same object"]),
    ("a knock-back that never lands", set_field(BUMPER, [], "ForceBackOnTouch", "flySpeed", 0),
     ["Bumper/ForceBackOnTouch/flySpeed", "expected a throw speed above 0, not 0"]),
    ("GameSpeed 0", set_field(PLAYER, [], "PlayerManager", "GameSpeed", 0),
     ["PlayerManager/GameSpeed", "expected a run speed above 0 and at most 50", "not 0"]),
    ("GameSpeed below 0", set_field(PLAYER, [], "PlayerManager", "GameSpeed", -3),
     ["PlayerManager/GameSpeed", "not -3"]),
    ("GameSpeed 1e6", set_field(PLAYER, [], "PlayerManager", "GameSpeed", 1e6),
     ["PlayerManager/GameSpeed", "not 1e+06"]),
    ("EndGameSpeed below 0", set_field(PLAYER, [], "PlayerManager", "EndGameSpeed", -1),
     ["PlayerManager/EndGameSpeed", "not -1"]),
    ("a road section of negative length", road_length(2, -20),
     ["Road/RoadGenerator/roads[2]/length", "expected a section length of 0 or more, not -20"]),
    ("a Range upgrade starting at -5", upgrade("Range", startValue=-5),
     ["at fields/upgrades[3]/startValue", "expected a Range start value of 0 or more", "not -5"]),
    ("a hammer's base range of -3", set_field(PLAYER, ["Hammer 1950"], "Hammer", "baseRange", -3),
     ["Hammer 1950/Hammer/baseRange", "expected a base stat of 0 or more, not -3"]),
    ("a hammer's base power below 0", set_field(PLAYER, ["Hammer 1980"], "Hammer", "basePower", -1),
     ["Hammer 1980/Hammer/basePower"]),
    ("an empty first-pass house list", set_field(ENDGAME, [], "EndGame", "houses", []),
     ["EndGame/houses", "expected at least one house template"]),
    ("an empty loop house list", set_field(ENDGAME, [], "EndGame", "loopHouses", []),
     ["EndGame/loopHouses", "expected at least one house template"]),
    ("an empty levelArray", set_field(CABIN, [], "House", "levelArray", []),
     ["Cabin/House/levelArray", "not an empty list"]),
    ("a levelArray beyond the build", set_field(CABIN, [], "House", "levelArray", [1, 9]),
     ["Cabin/House/levelArray[1]", "expected a level scene index from 1 to 5", "not 9"]),
    ("a levelArray naming the loading scene", set_field(CABIN, [], "House", "levelArray", [0]),
     ["Cabin/House/levelArray[0]", "not 0"]),
]


def run(name, extra=(), frames=200):
    data = os.path.join(work, "data-" + name.replace(" ", "_"))
    env = dict(os.environ, LUMBERLANE_ASSETS=assets)
    cmd = [game, "--headless", "--frames", str(frames), "--fixed-dt", "0.0166667", "--data-dir", data] + list(extra)
    return subprocess.run(cmd, env=env, capture_output=True, text=True, timeout=120), data


def edited(rel, edit):
    path = os.path.join(assets, rel)
    with open(path) as f:
        original = f.read()
    doc = json.loads(original)
    edit(doc)
    with open(path, "w") as f:
        json.dump(doc, f, indent=1)
    return path, original


ok, _ = run("unbroken")
if ok.returncode != 0 or "content error" in ok.stderr:
    failures.append("the unbroken copy: status %d, %s" % (ok.returncode, ok.stderr[-400:]))

for name, (rel, edit), wanted in CASES:
    path, original = edited(rel, edit)
    try:
        r, _ = run(name)
    finally:
        with open(path, "w") as f:
            f.write(original)
    problems = []
    if r.returncode != 1:
        problems.append("status %d, not 1" % r.returncode)
    for text in ["content error", os.path.basename(rel)] + wanted:
        if text not in r.stderr:
            problems.append("no %r in the message" % text)
    if problems:
        failures.append("%s (%s): %s; stderr: %s" % (name, rel, "; ".join(problems), r.stderr.strip()[-600:]))
    else:
        print("ok: %s" % name)

# Clamped, not refused: a Range upgrade starting at 0 that falls by 2 a level, bought 3 times.
path, original = edited("UpgradeSettings.json", upgrade("Range", startValue=0, valueIncrement=-2)[1])
try:
    data = os.path.join(work, "data-falling_range")
    os.makedirs(data)
    values = {k: {"type": k, "current": 0, "earned": 0, "spend": 0}
              for k in ("Money", "Tree", "Stone", "Glass", "Metal", "Brick")}
    record = {"level": 0, "sounds": True, "haptics": True, "upgradeData": {"Range": 3}, "gameValues": values,
              "houseIndex": 0, "houseRepeatCounter": 0, "houseSceneIndex": 1, "houseBuildDataSequential": {},
              "houseBuildData": {}, "firstLoopCompleted": False}
    with open(os.path.join(work, "record.json"), "w") as f:
        json.dump(record, f)
    subprocess.run([tool, "write", os.path.join(work, "record.json"), os.path.join(data, "save.data")], check=True,
                   capture_output=True)
    dump = os.path.join(work, "falling.json")
    r, _ = run("falling range", ["--dump", dump])
    if r.returncode != 0:
        failures.append("falling range: status %d, %s" % (r.returncode, r.stderr[-400:]))
    else:
        with open(dump) as f:
            d = json.load(f)
        ranges = [c["fields"]["range"] for o in d["objects"] for c in o["components"] if c["type"] == "HammerManager"]
        if ranges != [0]:
            failures.append("falling range: the HammerManager's range is %s, not [0]" % ranges)
        else:
            print("ok: a range upgrade below 0 is clamped to 0")
finally:
    with open(path, "w") as f:
        f.write(original)

if failures:
    for f in failures:
        print("FAIL: " + f)
    sys.exit(1)
print("level_values: all %d cases passed" % (len(CASES) + 2))
