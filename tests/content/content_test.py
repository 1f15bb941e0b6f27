#!/usr/bin/env python3
"""The content generators' shared writer, their --check against the shipped assets, the run's
HUD layout in the level scenes (nothing on the game panel overlaps, the year display stays off the
upper half of the screen where the road ahead shows), and the tower blocks' bodies and animations
(each owns its part of a block, and only the ground and other blocks meet a block)."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
from content.output import Output  # noqa: E402

GENERATORS = ["scripts/levels/make_levels.py", "scripts/sources/make_sources.py", "scripts/levels/make_gates.py",
              "scripts/endgame/make_endgame.py", "scripts/site/make_site.py", "scripts/audio/make_sounds.py"]
SCREEN = (720, 1280)


class OutputTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        with open(os.path.join(self.root, "same.json"), "w") as f:
            f.write('{\n "a": 1\n}\n')
        with open(os.path.join(self.root, "old.json"), "w") as f:
            f.write('{\n "a": 0\n}\n')

    def tearDown(self):
        self.dir.cleanup()

    def read(self, rel):
        with open(os.path.join(self.root, rel), "rb") as f:
            return f.read()

    def queue(self, check):
        out = Output(self.root, check=check)
        out.add("same.json", {"a": 1})
        out.add("old.json", {"a": 1})
        out.add("sub/new.bin", b"\x89PNG")
        out.add("sub/text.txt", "x\n")
        return out

    def test_check_reports_changes_and_writes_nothing(self):
        self.assertEqual(self.queue(check=True).finish(), 1)
        self.assertEqual(self.read("old.json"), b'{\n "a": 0\n}\n')
        self.assertFalse(os.path.exists(os.path.join(self.root, "sub")))

    def test_write_rewrites_changed_files_then_check_passes(self):
        same = os.path.join(self.root, "same.json")
        os.utime(same, (1, 1))
        self.assertEqual(self.queue(check=False).finish(), 0)
        self.assertEqual(self.read("old.json"), b'{\n "a": 1\n}\n')
        self.assertEqual(self.read("sub/new.bin"), b"\x89PNG")
        self.assertEqual(self.read("sub/text.txt"), b"x\n")
        self.assertEqual(os.stat(same).st_mtime, 1, "an unchanged file was rewritten")
        self.assertEqual(self.queue(check=True).finish(), 0)


class GeneratorsTest(unittest.TestCase):
    def test_shipped_assets_match_their_generators(self):
        for script in GENERATORS:
            with self.subTest(script=script):
                run = subprocess.run([sys.executable, os.path.join(ROOT, script), "--check"], cwd=ROOT,
                                     capture_output=True, text=True)
                self.assertEqual(run.returncode, 0, run.stdout + run.stderr)


def screen_rect(obj, parent):
    """The object's rectangle on screen (x0, y0, x1, y1 from the top left), for rects anchored at
    one point of their parent or stretched over all of it."""
    rt = next(c["fields"] for c in obj.get("components", []) if c["type"] == "RectTransform")
    px0, py0, px1, py1 = parent
    amin, amax = rt["anchorMin"], rt["anchorMax"]
    pw, ph = px1 - px0, py1 - py0
    # y upwards inside the parent, as the layout works; flipped at the end.
    ax0, ax1 = px0 + amin[0] * pw, px0 + amax[0] * pw
    ay0, ay1 = (SCREEN[1] - py1) + amin[1] * ph, (SCREEN[1] - py1) + amax[1] * ph
    w, h = (ax1 - ax0) + rt["sizeDelta"][0], (ay1 - ay0) + rt["sizeDelta"][1]
    cx = ax0 + (ax1 - ax0) * rt["pivot"][0] + rt["anchoredPosition"][0]
    cy = ay0 + (ay1 - ay0) * rt["pivot"][1] + rt["anchoredPosition"][1]
    x0, y0 = cx - rt["pivot"][0] * w, cy - rt["pivot"][1] * h
    return (x0, SCREEN[1] - (y0 + h), x0 + w, SCREEN[1] - y0)


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


class HudLayoutTest(unittest.TestCase):
    def test_run_hud_leaves_the_road_ahead_clear(self):
        full = (0, 0) + SCREEN
        for n in ["", " 1", " 2", " 3", " 4", " 5"]:
            with self.subTest(scene="Level" + n):
                with open(os.path.join(ROOT, "assets", "Scenes", "Level%s.json" % n)) as f:
                    scene = json.load(f)
                canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
                panel = {c["name"]: c for c in canvas["children"]}
                game_rect = screen_rect(panel["Game"], full)
                stats_rect = screen_rect(panel["Stats"], full)
                game = {c["name"]: c for c in panel["Game"]["children"]}
                shown = {"Level": screen_rect(game["Level"], game_rect), "Year": screen_rect(game["Year"], game_rect)}
                for c in panel["Stats"]["children"]:
                    shown["Stats/" + c["name"]] = screen_rect(c, stats_rect)
                names = sorted(shown)
                for i, a in enumerate(names):
                    for b in names[i + 1:]:
                        self.assertFalse(overlap(shown[a], shown[b]), (a, shown[a], b, shown[b]))
                year = shown["Year"]
                self.assertGreater(year[1], SCREEN[1] / 2, "the year display covers the road ahead: %s" % (year,))
                for name, r in shown.items():
                    self.assertTrue(0 <= r[0] and r[2] <= SCREEN[0] and 0 <= r[1] and r[3] <= SCREEN[1], (name, r))


def walk(obj):
    yield obj
    for c in obj.get("children", []):
        yield from walk(c)


class TowerBlocksTest(unittest.TestCase):
    def test_a_block_is_moved_by_its_body_alone_and_met_by_blocks_and_the_ground_alone(self):
        with open(os.path.join(ROOT, "assets", "physics.json")) as f:
            physics = json.load(f)
        ignored = {tuple(sorted(pair)) for pair in physics["ignore"]}
        towers = sorted(n for n in os.listdir(os.path.join(ROOT, "assets", "Templates", "Sources")) if "Tower" in n)
        self.assertTrue(towers)
        for name in towers:
            with self.subTest(template=name):
                with open(os.path.join(ROOT, "assets", "Templates", "Sources", name)) as f:
                    root = json.load(f)["template"]
                block = next(o for o in walk(root) if any(c["type"] == "TowerObject" for c in o.get("components", [])))
                comps = {c["type"]: c.get("fields", {}) for c in block["components"]}
                self.assertFalse(comps["Rigidbody"].get("isKinematic", False), "a block falls as the ones below break")
                # Its body owns the block's own place; its animation may only move what lies inside it.
                controller = comps["Animator"]["controller"]
                with open(os.path.join(ROOT, "assets", controller + ".json")) as f:
                    states = [s for layer in json.load(f)["fields"]["layers"] for s in layer["states"]]
                for state in states:
                    if "clip" not in state:
                        continue
                    with open(os.path.join(ROOT, "assets", state["clip"] + ".json")) as f:
                        tracks = json.load(f)["fields"]["tracks"]
                    for t in tracks:
                        self.assertNotEqual(t.get("path", ""), "", "%s writes the block's own %s" %
                                            (state["clip"], t["property"]))
                # Pieces flying to the band, debris, the character's limbs (layer 9) and the sources'
                # own boxes would shove a block that may only move up and down out of its stack.
                layer = block["layer"]
                for other in (8, 9, 10, 15):
                    self.assertIn(tuple(sorted((layer, other))), ignored,
                                  "tower blocks (layer %d) meet layer %d" % (layer, other))
                for other in (0, 3):
                    self.assertNotIn(tuple(sorted((layer, other))), ignored, "blocks must stand on the ground")


if __name__ == "__main__":
    unittest.main(verbosity=2)
