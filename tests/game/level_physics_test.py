#!/usr/bin/env python3
"""The level of the bungalow (scene Level 11, the first level of stone, brick and glass towers
after the first year gate), from a record that asks for it, through the game executable,
headless, checked in the dump at chosen frames:

- the autoplay with seed 0 breaks the stone tower on the centre line while fragments of its lower
  blocks fly across it to the band: its last block falls to the road and stays there; no block of a
  tower stands higher than its place in the stack, and no piece of one above the road's camera;
- a bumper throws the character back onto the stone tower in the left lane: the character stops at
  the tower's face and never stands inside it;
- the year texts of the autoplay with seed 1 come in green ("+2") and red ("-2"), from the level's
  one DamageIndicator, whose colours the block field's white numbers share.

usage: level_physics_test.py GAME SAVE_TOOL WORK_DIR"""
import json
import os
import shutil
import subprocess
import sys

game, tool, work = sys.argv[1], sys.argv[2], sys.argv[3]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
failures = []

# A record after one level, its house (the bungalow) asking for the eleventh scene.
RECORD = {"level": 1, "sounds": True, "haptics": True, "upgradeData": {"Year": 0, "Power": 0, "FireRate": 0, "Range": 0},
          "gameValues": {"Money": {"type": "Money", "current": 180, "earned": 180, "spend": 0},
                         "Tree": {"type": "Tree", "current": 34, "earned": 88, "spend": -54},
                         "Stone": {"type": "Stone", "current": 0, "earned": 0, "spend": 0},
                         "Glass": {"type": "Glass", "current": 0, "earned": 0, "spend": 0},
                         "Metal": {"type": "Metal", "current": 0, "earned": 0, "spend": 0},
                         "Brick": {"type": "Brick", "current": 0, "earned": 0, "spend": 0}},
          "houseIndex": 10, "houseRepeatCounter": 0, "houseSceneIndex": 11, "houseBuildDataSequential": {},
          "houseBuildData": {}, "firstLoopCompleted": False}

# Tap PLAY, run down the middle past the stone tower at (-2.2, 0, 22), then steer left into the
# bumper at (-1.8, 0, 26), which throws the character back towards the tower.
BUMP = """90 pointer-down 360 680
92 pointer-up 360 680
268 pointer-down 400 400
270 pointer-move 350 400
272 pointer-move 300 400
274 pointer-move 256 400
276 pointer-up 256 400
"""

GREEN = [0.45, 1, 0.4, 1]
RED = [1, 0.32, 0.3, 1]
WHITE = [1, 1, 1, 1]


def fail(why):
    failures.append(why)
    print("FAIL: " + why)


record_file = os.path.join(work, "record.json")
with open(record_file, "w") as f:
    json.dump(RECORD, f)
with open(os.path.join(work, "bump.txt"), "w") as f:
    f.write(BUMP)


def run(name, frames, *args):
    data = os.path.join(work, name)
    os.makedirs(data)
    out = subprocess.run([tool, "write", record_file, os.path.join(data, "save.data")], capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit("FAIL: lumberlane-save write: " + out.stderr)
    dump = os.path.join(work, name + ".json")
    out = subprocess.run([game, "--headless", "--fixed-dt", "0.0166667", "--data-dir", data, "--frames", str(frames),
                          "--dump", dump] + list(args), capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit("FAIL: %s: exit %d: %s" % (name, out.returncode, out.stderr[-600:]))
    d = json.load(open(dump))
    if d["activeScene"]["name"] != "Level 11":
        sys.exit("FAIL: %s: the record opened %s, not Level 11" % (name, d["activeScene"]["name"]))
    bad = [e["text"] for e in d["log"] if e["level"] in ("warning", "error")]
    if bad:
        fail("%s: the log has %s" % (name, bad[:3]))
    return d


def comp(o, kind):
    return next((c for c in o["components"] if c["type"] == kind), None)


def road_camera_y(d):
    cams = [o for o in d["objects"] if (comp(o, "VirtualCameraHolder") or {}).get("fields", {}).get("cameraType") == "Game"]
    return cams[0]["position"][1]


def close(a, b):
    return all(abs(x - y) < 1e-3 for x, y in zip(a, b))


# ---- a tower's last block, with its lower blocks' fragments flying across it ----------------------
for frame in (760, 820, 870):
    d = run("climb_%d" % frame, frame, "--autoplay", "--seed", "0")
    cam = road_camera_y(d)
    towers = {o["path"]: o for o in d["objects"] if comp(o, "SourceTower")}
    for o in d["objects"]:
        if not o["activeInHierarchy"]:
            continue
        if comp(o, "TowerObject"):
            tower = towers.get(o["path"].rsplit("/Tower/", 1)[0])
            if tower:
                t = comp(tower, "SourceTower")["fields"]
                top = tower["position"][1] + (t["towerHeight"] - 1) * t["towerHeightStep"]
                if o["position"][1] > top + 0.05:
                    fail("frame %d: %s stands at y %.2f, above the top of its stack (%.2f)" %
                         (frame, o["path"], o["position"][1], top))
            if o["position"][1] > cam:
                fail("frame %d: %s is above the road's camera (y %.2f, camera %.2f)" %
                     (frame, o["path"], o["position"][1], cam))
    if frame == 870:
        blocks = [o for o in d["objects"] if o["activeInHierarchy"] and comp(o, "TowerObject")
                  and o["path"].startswith("Level 11/Sources/StoneTower5_9/")]
        if len(blocks) != 1 or blocks[0]["position"][1] > 0.05:
            fail("frame 870: the centre tower's last block should lie on the road: %s" %
                 [(b["path"], b["position"]) for b in blocks])

# ---- a bumper throws the character back onto a tower ------------------------------------------------
for frame in (296, 300, 304, 310, 330):
    d = run("bump_%d" % frame, frame, "--seed", "1", "--input", os.path.join(work, "bump.txt"))
    player = next(o for o in d["objects"] if o["path"] == "Level 11/Run/Player")
    capsule = comp(player, "CapsuleCollider")["fields"]
    tower = next(o for o in d["objects"] if o["path"] == "Level 11/Sources/StoneTower5_1")
    box = comp(tower, "BoxCollider")
    if not box["enabled"] or not tower["activeInHierarchy"]:
        fail("frame %d: the left tower was broken; the bumper throws the character onto nothing" % frame)
        continue
    half = [s / 2 for s in box["fields"]["size"]]
    centre = [tower["position"][i] + box["fields"]["center"][i] for i in range(3)]
    p = player["position"]
    r = capsule["radius"] - 0.01
    inside = abs(p[0] - centre[0]) < half[0] + r and abs(p[2] - centre[2]) < half[2] + r
    if inside:
        fail("frame %d: the character at (%.2f, %.2f, %.2f) stands inside the tower at (%.2f, %.2f, %.2f)" %
             (frame, p[0], p[1], p[2], *tower["position"]))

# ---- the year texts' colours ----------------------------------------------------------------------
shown = {}
for frame in (580, 640, 1000):
    d = run("texts_%d" % frame, frame, "--autoplay", "--seed", "1")
    indicators = [o["path"] for o in d["objects"] if comp(o, "DamageIndicator") and o["scene"] == "Level 11"]
    if len(indicators) != 1:
        fail("frame %d: the level scene holds %d DamageIndicators: %s" % (frame, len(indicators), indicators))
    labels = [o["path"] + "/" for o in d["objects"] if o["activeInHierarchy"] and comp(o, "DamageTextScript")]
    for o in d["objects"]:
        t = comp(o, "Text")
        if o["activeInHierarchy"] and t and any(o["path"].startswith(p) for p in labels):
            shown[frame] = (t["fields"]["text"], t["fields"]["color"])
expect = {580: ("-2", RED), 640: ("+2", GREEN), 1000: ("14", WHITE)}
for frame, (text, colour) in expect.items():
    got = shown.get(frame)
    if not got or got[0] != text or not close(got[1], colour):
        fail("frame %d: expected \"%s\" in %s, shown %s" % (frame, text, colour, got))

if failures:
    sys.exit(1)
print("level physics and year texts: ok")
