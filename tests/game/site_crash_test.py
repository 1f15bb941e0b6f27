#!/usr/bin/env python3
"""Crash consistency of the construction site, through the game executable: a site save is stopped
(LUMBERLANE_STOP_AT) before anything is written, between the site's .sav and the progress record,
and after both, following a first save, a deleted .sav and a damaged .sav (kept aside). After every
stop the game is opened twice more; the record must have paid for exactly the pieces the .sav
holds from the stopped run, never twice and never not at all. Also: a site save that cannot be
written is told on screen, and the hole's ring has its renderer to fade.

usage: site_crash_test.py GAME SAVE_TOOL WORK_DIR"""
import json
import os
import shutil
import subprocess
import sys

game, tool, work = sys.argv[1], sys.argv[2], sys.argv[3]
shutil.rmtree(work, ignore_errors=True)
os.makedirs(work)
SAV = "gyfqyljmpvxgiqt.sav"
STOPPED = 86
ECONOMY = {"Brick": "Brick", "Wood": "Tree", "Stone": "Stone", "Glass": "Glass", "Metal": "Metal"}
PAINT_PRICE = 10
HOLD = "100 pointer-down 360 700\n150 pointer-up 360 700\n"
SAVE_KEYS = "200 key-down LeftAlt\n202 key-down S\n204 key-up S\n206 key-up LeftAlt\n"
failures = []


def fail(why):
    print("FAIL: " + why)
    sys.exit(1)


def tool_dump(path):
    out = subprocess.run([tool, "dump", path], capture_output=True, text=True)
    if out.returncode != 0:
        fail("lumberlane-save dump %s: %s" % (path, out.stderr))
    return json.loads(out.stdout)


def run(data, name, frames, script, stop=None, status=0):
    script_file = os.path.join(work, name + ".txt")
    with open(script_file, "w") as f:
        f.write(script)
    dump = os.path.join(work, name + ".json")
    env = dict(os.environ)
    env.pop("LUMBERLANE_STOP_AT", None)
    if stop:
        env["LUMBERLANE_STOP_AT"] = stop
    out = subprocess.run([game, "--headless", "--fixed-dt", "0.0166667", "--scene", "Scenes/Construction",
                          "--data-dir", data, "--frames", str(frames), "--input", script_file, "--dump", dump],
                         capture_output=True, text=True, env=env)
    if out.returncode != status:
        fail("%s: exit %d, not %d: %s" % (name, out.returncode, status, out.stderr[-400:]))
    return json.load(open(dump)) if status == 0 else None


def placed(data):
    path = os.path.join(data, SAV)
    if not os.path.exists(path):
        return {}
    return tool_dump(path)["site-building"]["Constructor"]["PlacedResourceCount"]


def record(data):
    return tool_dump(os.path.join(data, "save.data"))


def paid(before, after, pieces, what):
    for kind, eco in ECONOMY.items():
        want = pieces.get(kind, 0)
        got = before["gameValues"][eco]["current"] - after["gameValues"][eco]["current"]
        if abs(got - want) > 1e-4:
            failures.append("%s: %s went down by %s where %d %s pieces were built" % (what, eco, got, want, kind))
    want = pieces.get("Paint", 0) * PAINT_PRICE
    got = before["gameValues"]["Money"]["current"] - after["gameValues"]["Money"]["current"]
    if abs(got - want) > 1e-4:
        failures.append("%s: money went down by %s where paint built costs %s" % (what, got, want))


def fresh_data(name):
    data = os.path.join(work, name)
    os.makedirs(data)
    values = {k: {"type": k, "current": c, "earned": 0, "spend": 0}
              for k, c in [("Money", 500), ("Tree", 40), ("Stone", 30), ("Glass", 30), ("Metal", 50), ("Brick", 200)]}
    start = {"level": 2, "sounds": True, "haptics": True, "upgradeData": {}, "gameValues": values,
             "houseIndex": 0, "houseRepeatCounter": 0, "houseSceneIndex": 1, "houseBuildDataSequential": {},
             "houseBuildData": {}, "firstLoopCompleted": False}
    record_json = os.path.join(work, name + ".record.json")
    json.dump(start, open(record_json, "w"))
    subprocess.run([tool, "write", record_json, os.path.join(data, "save.data")], check=True)
    return data


HISTORIES = {
    "first": 0,         # saves before the stopped one, then the .sav is left as it is
    "deleted1": 1,      # one save, then the .sav deleted: the record carries 1
    "deleted2": 2,      # two saves, then the .sav deleted: the record carries 2
    "damaged2": 2,      # two saves, then the .sav damaged (it is kept aside)
}
STOPS = ["site-save-start", "site-file-written", "site-save-done"]

for history, saves in HISTORIES.items():
    for stop in STOPS:
        name = "%s_%s" % (history, stop)
        data = fresh_data(name)
        for i in range(saves):
            run(data, "%s_setup%d" % (name, i), 230, HOLD + SAVE_KEYS)
        if history.startswith("deleted"):
            os.remove(os.path.join(data, SAV))
        elif history.startswith("damaged"):
            with open(os.path.join(data, SAV), "wb") as f:
                f.write(b"\x00\x01 not a site file")
        before = record(data)
        built_before = {} if history.startswith("damaged") else placed(data)
        run(data, name + "_stopped", 230, HOLD + SAVE_KEYS, stop=stop, status=STOPPED)
        built = placed(data)
        new = {k: v - built_before.get(k, 0) for k, v in built.items()}
        if stop == "site-save-start" and any(new.values()):
            failures.append("%s: pieces reached the .sav of a save stopped before it began" % name)
        if stop != "site-save-start" and sum(new.values()) <= 0:
            failures.append("%s: the stopped save wrote no pieces (the test did not build)" % name)
        for opening in range(2):
            d = run(data, "%s_open%d" % (name, opening), 12, "")
            errors = [e["text"] for e in d["log"] if e["level"] == "error" and "kept as" not in e["text"]]
            if errors:
                failures.append("%s: opening %d logged %s" % (name, opening, errors[:2]))
            paid(before, record(data), new, "%s, opening %d" % (name, opening))
        if history.startswith("damaged"):
            kept = [f for f in os.listdir(data) if f.startswith(SAV + ".bad-")]
            if len(kept) != 1:
                failures.append("%s: the damaged .sav is not kept aside once: %s" % (name, kept))

# A second damaged .sav keeps its own name beside the first.
data = fresh_data("damaged_twice")
for i in range(2):
    with open(os.path.join(data, SAV), "wb") as f:
        f.write(b"damage %d" % i)
    run(data, "damaged_twice_%d" % i, 12, "")
kept = sorted(f for f in os.listdir(data) if f.startswith(SAV + ".bad-"))
if [open(os.path.join(data, f), "rb").read() for f in kept] != [b"damage 0", b"damage 1"]:
    failures.append("two damaged .sav files are not both kept: %s" % kept)

# Temporary files of killed saves do not pile up: a stopped save leaves its own, the next opening removes it.
data = fresh_data("strays")
with open(os.path.join(data, "." + SAV + ".tmp999999999"), "w") as f:
    f.write("cut off")
d = run(data, "strays_open", 12, "")
left = [f for f in os.listdir(data) if ".tmp" in f]
if left:
    failures.append("temporary files of dead saves left after the site opened: %s" % left)

# A site save that cannot be written is told on screen, once, and the old file stays as it was.
data = fresh_data("unsaved")
os.symlink(os.path.join(data, "gone", SAV), os.path.join(data, SAV))
d = run(data, "unsaved", 230, HOLD + SAVE_KEYS)
texts = [c["fields"].get("text", "") for o in d["objects"] if o["path"].endswith("Notice/Text") and o["activeInHierarchy"]
         for c in o["components"] if c["type"] == "Text"]
if not any("construction site cannot be saved" in t for t in texts):
    failures.append("a failed site save is not told on screen: %s" % texts)
ring = [c["fields"] for o in d["objects"] if o["path"] == "HoleParent/Ring" for c in o["components"]
        if c["type"] == "ColorChanger"]
if not ring or not ring[0]["renderers"]:
    failures.append("the hole's ring fades no renderer: %s" % ring)

if failures:
    print("\n".join("FAIL: " + f for f in failures))
    sys.exit(1)
print("site crash consistency: all passed (%d stops)" % (len(HISTORIES) * len(STOPS)))
