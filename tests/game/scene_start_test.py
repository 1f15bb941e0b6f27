#!/usr/bin/env python3
"""A start with --scene opens the named scene, set up as a normal start is: the hub with the
player's record loaded, the sounds, one persistent root. A level scene goes through the loading
scene and then opens the scene asked for (not the one the progress asks for); the construction
site opens in place. Through the executable, headless, from a written progress record.

usage: scene_start_test.py GAME SAVE_TOOL WORK_DIR"""
import json
import os
import shutil
import subprocess
import sys
import unittest

GAME, TOOL, WORK = sys.argv[1], sys.argv[2], sys.argv[3]
RECORD = {"level": 7, "sounds": True, "haptics": True, "upgradeData": {},
          "gameValues": {"Money": {"type": "Money", "current": 900, "earned": 0, "spend": 0}},
          "houseIndex": 0, "houseRepeatCounter": 0, "houseSceneIndex": 2, "houseBuildDataSequential": {},
          "houseBuildData": {}, "firstLoopCompleted": False}
# PLAY once the loading scene and the level's fade-in are over; the run then throws hammers.
PLAY = "90 pointer-down 360 680\n92 pointer-up 360 680\n"


def start(name, scene, script, frames):
    work = os.path.join(WORK, name)
    shutil.rmtree(work, ignore_errors=True)
    data = os.path.join(work, "data")
    os.makedirs(data)
    with open(os.path.join(work, "record.json"), "w") as f:
        json.dump(RECORD, f)
    made = subprocess.run([TOOL, "write", os.path.join(work, "record.json"), os.path.join(data, "save.data")],
                          capture_output=True, text=True)
    assert made.returncode == 0, made.stderr
    with open(os.path.join(work, "input.txt"), "w") as f:
        f.write(script)
    dump = os.path.join(work, "dump.json")
    out = subprocess.run([GAME, "--headless", "--fixed-dt", "0.0166667", "--seed", "1", "--data-dir", data,
                          "--scene", scene, "--input", os.path.join(work, "input.txt"), "--frames", str(frames),
                          "--dump", dump], capture_output=True, text=True)
    assert out.returncode == 0, "%s: exit %d: %s" % (name, out.returncode, out.stderr[-400:])
    with open(dump) as f:
        return json.load(f)


def count(d, component):
    return sum(c["type"] == component for o in d["objects"] for c in o["components"])


class SceneStart(unittest.TestCase):
    def test_the_named_scene_opens_set_up_as_a_normal_start(self):
        # (what is asked for, the scene that must be open, a script, frames)
        cases = [("3", "Level 3", PLAY, 300),
                 ("Scenes/Level 3", "Level 3", PLAY, 300),
                 ("Scenes/Construction", "Construction", "", 120)]
        for scene, opened, script, frames in cases:
            with self.subTest(scene):
                d = start(scene.replace("/", "_").replace(" ", "_"), scene, script, frames)
                self.assertEqual(d["activeScene"]["name"], opened, "the scene asked for is open")
                self.assertEqual(d["statics"]["BA"]["SaveData"]["level"], 7, "the player's record is loaded")
                self.assertEqual(count(d, "BA"), 1, "one hub")
                self.assertEqual(count(d, "SoundManager"), 1, "the sounds are there")
                self.assertEqual(len([o for o in d["objects"] if o["path"] == "Root"]), 1, "one persistent root")
                self.assertEqual([e["text"] for e in d["log"] if e["level"] == "error"], [])
                if script:
                    played = d["statics"].get("SoundManager", {}).get("played", [])
                    self.assertTrue(played, "the run is heard")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
