#!/usr/bin/env python3
"""The construction site through the game executable, headless: a data folder whose save.data holds
materials (written by the save tool), the finger held for a while, then left Alt with S. The site's
.sav must hold the placed counts and the scene index, the record must have paid for exactly what
was placed, a second run must show the placed pieces at once and continue, and the standard
serializer must read the .sav to the same values.

A reader that declares only the site's own saved types must read it too.

usage: site_flow_test.py GAME SAVE_TOOL WORK_DIR [MONO CSHARP_EXE [SITE_READER_EXE]]"""
import json
import os
import shutil
import subprocess
import sys

game, tool, work = sys.argv[1], sys.argv[2], sys.argv[3]
mono = sys.argv[4] if len(sys.argv) > 4 else ""
csharp = sys.argv[5] if len(sys.argv) > 5 else ""
site_reader = sys.argv[6] if len(sys.argv) > 6 else ""
shutil.rmtree(work, ignore_errors=True)
data = os.path.join(work, "data")
os.makedirs(data)
SAV = os.path.join(data, "gyfqyljmpvxgiqt.sav")
PAINT_PRICE = 10
ECONOMY = {"Brick": "Brick", "Wood": "Tree", "Stone": "Stone", "Glass": "Glass", "Metal": "Metal"}


def fail(why):
    print("FAIL: " + why)
    sys.exit(1)


def record(money, tree, stone, glass, metal, brick):
    values = {}
    for kind, current in [("Money", money), ("Tree", tree), ("Stone", stone), ("Glass", glass), ("Metal", metal),
                          ("Brick", brick)]:
        values[kind] = {"type": kind, "current": current, "earned": 0, "spend": 0}
    return {"level": 2, "sounds": True, "haptics": True, "upgradeData": {"Power": 1}, "gameValues": values,
            "houseIndex": 0, "houseRepeatCounter": 0, "houseSceneIndex": 1, "houseBuildDataSequential": {},
            "houseBuildData": {}, "firstLoopCompleted": False}


def tool_dump(path):
    out = subprocess.run([tool, "dump", path], capture_output=True, text=True)
    if out.returncode != 0:
        fail("lumberlane-save dump %s: %s" % (path, out.stderr))
    return json.loads(out.stdout)


def run(name, frames, script):
    script_file = os.path.join(work, name + ".txt")
    with open(script_file, "w") as f:
        f.write(script)
    dump = os.path.join(work, name + ".json")
    out = subprocess.run([game, "--headless", "--fixed-dt", "0.0166667", "--scene", "Scenes/Construction",
                          "--data-dir", data, "--frames", str(frames), "--input", script_file, "--dump", dump],
                         capture_output=True, text=True)
    if out.returncode != 0:
        fail("%s: exit %d: %s" % (name, out.returncode, out.stderr[-400:]))
    d = json.load(open(dump))
    errors = [e["text"] for e in d["log"] if e["level"] == "error"]
    if errors:
        fail("%s logged errors: %s" % (name, errors[:3]))
    return d


def component(d, path, type_):
    for o in d["objects"]:
        if o["path"] == path:
            for c in o["components"]:
                if c["type"] == type_:
                    return c["fields"]
    fail("no %s on %s" % (type_, path))


def placed_counts():
    sav = tool_dump(SAV)
    if "lastSceneBuildIndex" not in sav:
        fail("no lastSceneBuildIndex in the .sav: %s" % sav)
    counts = sav["site-building"]["Constructor"]["PlacedResourceCount"]
    return {k: v for k, v in counts.items()}, sav


def shown_renderers(d):
    """Paths of the building's mesh renderers that are on, with their positions."""
    shown = {}
    for o in d["objects"]:
        if not o["path"].startswith("Building/"):
            continue
        for c in o["components"]:
            if c["type"] == "MeshRenderer" and c["enabled"]:
                shown[o["path"]] = o["position"]
    return shown


def charged(before, after, placed):
    """Economy amount by which each kind went down must be what the placed pieces cost."""
    b, a = before["gameValues"], after["gameValues"]
    for kind, eco in ECONOMY.items():
        want = placed.get(kind, 0)
        got = b[eco]["current"] - a[eco]["current"]
        if abs(got - want) > 1e-4:
            fail("%s went down by %s, %d %s pieces were placed" % (eco, got, want, kind))
    want = placed.get("Paint", 0) * PAINT_PRICE
    got = b["Money"]["current"] - a["Money"]["current"]
    if abs(got - want) > 1e-4:
        fail("money went down by %s, paint placed costs %s" % (got, want))


start = record(500, 40, 30, 30, 50, 200)
record_json = os.path.join(work, "record.json")
json.dump(start, open(record_json, "w"))
subprocess.run([tool, "write", record_json, os.path.join(data, "save.data")], check=True)
keys = "200 key-down LeftAlt\n202 key-down S\n204 key-up S\n206 key-up LeftAlt\n"

# Run 1: the site is ready after 1.5 s; the finger is held for 60 frames.
d1 = run("run1", 230, "100 pointer-down 360 700\n160 pointer-up 360 700\n" + keys)
if not os.path.exists(SAV):
    fail("no .sav written in the data folder")
placed1, sav1 = placed_counts()
total1 = sum(placed1.values())
if total1 <= 0:
    fail("nothing placed: %s" % placed1)
if total1 > 61:
    fail("%d pieces in 60 frames: more than one a frame" % total1)
if component(d1, "Building", "Constructor")["_currentResourceCount"] != total1:
    fail("the constructor's count differs from the file")
rec1 = tool_dump(os.path.join(data, "save.data"))
charged(start, rec1, placed1)
if rec1["upgradeData"].get("SiteChargeSequence") != sav1["site-feeder"]["SiteFeeder"]["sequence"]:
    fail("the record is not stamped with the site save's number")
if rec1["upgradeData"].get("Power") != 1 or rec1["level"] != 2:
    fail("the record lost something: %s" % rec1)
shown1 = shown_renderers(d1)

# Run 2, briefly: the placed pieces are there at once, where they ended, and nothing is saved.
d2a = run("run2_start", 12, "")
shown2 = shown_renderers(d2a)
if component(d2a, "Building", "Constructor")["_startResourceCount"] != total1:
    fail("run 2 did not show the %d saved pieces" % total1)
if set(shown2) != set(shown1):
    fail("run 2 shows other pieces than run 1 placed: %s" % sorted(set(shown2) ^ set(shown1))[:5])
for path, pos in shown2.items():
    if max(abs(a - b) for a, b in zip(pos, shown1[path])) > 1e-3:
        fail("%s is not in its place at the start of run 2 (it jumped?)" % path)

# Run 2 in full: more pieces, charged by the difference only.
d2 = run("run2", 230, "100 pointer-down 360 700\n150 pointer-up 360 700\n" + keys)
placed2, sav2 = placed_counts()
if sum(placed2.values()) <= total1:
    fail("run 2 placed nothing more")
for k, v in placed1.items():
    if placed2.get(k, 0) < v:
        fail("run 2 lost placed %s" % k)
rec2 = tool_dump(os.path.join(data, "save.data"))
charged(rec1, rec2, {k: placed2[k] - placed1.get(k, 0) for k in placed2})

# Run 3: the MENU button saves the site and opens the menu on the one persistent root the site made.
d3 = run("run3", 400, "100 pointer-down 360 900\n130 pointer-up 360 900\n200 pointer-down 360 120\n203 pointer-up 360 120\n")
if not d3["activeScene"]["name"].startswith("Level"):  # the level scene of either level system
    fail("the MENU button did not open the menu: %s" % d3["activeScene"])
roots = [o["path"] for o in d3["objects"] if any(c["type"] == "BA" for c in o["components"])]
if len(roots) != 1:
    fail("one hub expected, found %s" % roots)
placed3, _ = placed_counts()
rec3 = tool_dump(os.path.join(data, "save.data"))
charged(rec2, rec3, {k: placed3[k] - placed2.get(k, 0) for k in placed3})
if sum(placed3.values()) <= sum(placed2.values()):
    fail("run 3 placed nothing before going back to the menu")
placed2, sav2 = placed3, tool_dump(SAV)

# The standard serializer reads the game's .sav to the same values.
if mono and os.path.exists(mono) and os.path.exists(csharp):
    copy = os.path.join(work, "game.sav")
    shutil.copy(SAV, copy)
    out = subprocess.run([mono, csharp, "dump", copy], capture_output=True, text=True)
    if out.returncode != 0:
        fail("the standard serializer could not read the .sav: " + out.stderr)
    theirs = json.load(open(copy + ".json"))
    if theirs != sav2:
        fail("the standard serializer reads other values:\n%s\n%s" % (theirs, sav2))
if mono and os.path.exists(mono) and os.path.exists(site_reader):
    copy = os.path.join(work, "game_site_types.sav")
    shutil.copy(SAV, copy)
    out = subprocess.run([mono, site_reader, "dump", copy], capture_output=True, text=True)
    if out.returncode != 0:
        fail("a reader that knows only the site's types could not read the .sav: " + out.stderr)
    theirs = json.load(open(copy + ".json"))
    if theirs != sav2:
        fail("a reader that knows only the site's types reads other values:\n%s\n%s" % (theirs, sav2))
print("site flow: all passed (%d pieces in run 1, %d in all)" % (total1, sum(placed2.values())))
