#!/usr/bin/env python3
"""The content generators' shared writer, their --check against the shipped assets, and the screen
layouts of the level scenes: the run's HUD (nothing on the game panel overlaps, the year display
stays off the upper half of the screen where the road ahead shows, the material counters fit their
slots whichever of them show), the menu and the end panels."""
import itertools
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
              "scripts/endgame/make_endgame.py", "scripts/site/make_site.py"]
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


def level_scenes():
    for n in ["", " 1", " 2", " 3", " 4", " 5"]:
        with open(os.path.join(ROOT, "assets", "Scenes", "Level%s.json" % n)) as f:
            yield "Level" + n, json.load(f)


def rects_of(panel, names, parent):
    kids = {c["name"]: c for c in panel["children"]}
    return {name: screen_rect(kids[name], parent) for name in names}


class ScreenLayoutTest(unittest.TestCase):
    def assertApart(self, rects):
        names = sorted(rects)
        for i, a in enumerate(names):
            for b in names[i + 1:]:
                self.assertFalse(overlap(rects[a], rects[b]), (a, rects[a], b, rects[b]))
        for name, r in rects.items():
            self.assertTrue(0 <= r[0] and r[2] <= SCREEN[0] and 0 <= r[1] and r[3] <= SCREEN[1], (name, r))

    def test_material_counters_fit_their_slots_whichever_show(self):
        full = (0, 0) + SCREEN
        for scene_name, scene in level_scenes():
            switch = next(c["fields"] for o in scene["objects"] for c in o.get("components", [])
                          if c["type"] == "SourceUIHandler")
            canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
            panel = {c["name"]: c for c in canvas["children"]}
            stats_rect = screen_rect(panel["Stats"], full)
            game_rect = screen_rect(panel["Game"], full)
            fixed = {"Money": screen_rect(next(c for c in panel["Stats"]["children"] if c["name"] == "Money"),
                                          stats_rect)}
            fixed.update(rects_of(panel["Game"], ["Level", "Year"], game_rect))
            counters = {c["name"]: c for c in panel["Stats"]["children"]}
            order = ["Tree", "Stone", "Glass", "Metal", "Brick"]
            for k in range(1, 6):
                for shown in itertools.combinations(order, k):
                    with self.subTest(scene=scene_name, shown=shown):
                        rects = dict(fixed)
                        for i, name in enumerate(shown):
                            c = json.loads(json.dumps(counters[name]))
                            rt = next(x["fields"] for x in c["components"] if x["type"] == "RectTransform")
                            rt["anchoredPosition"] = [
                                switch["firstSlot"][0] + (i % switch["columns"]) * switch["slotStep"][0],
                                switch["firstSlot"][1] + (i // switch["columns"]) * switch["slotStep"][1]]
                            rects["Stats/" + name] = screen_rect(c, stats_rect)
                        self.assertApart(rects)

    def test_menu_parts_stay_apart(self):
        full = (0, 0) + SCREEN
        for scene_name, scene in level_scenes():
            with self.subTest(scene=scene_name):
                canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
                panel = {c["name"]: c for c in canvas["children"]}
                menu_rect = screen_rect(panel["Menu"], full)
                rects = rects_of(panel["Menu"], ["Title", "Level", "Notice", "Play", "Hint", "Site", "Settings",
                                                 "Upgrades"], menu_rect)
                stats_rect = screen_rect(panel["Stats"], full)
                for c in panel["Stats"]["children"]:
                    rects["Stats/" + c["name"]] = screen_rect(c, stats_rect)
                self.assertApart(rects)

    def test_end_panel_parts_stay_apart(self):
        full = (0, 0) + SCREEN
        parts = {"Win": ["Title", "Finished", "Earned", "Continue"],
                 "Lose": ["Title", "Finished", "Reason", "Earned", "Retry", "Skip"]}
        for scene_name, scene in level_scenes():
            canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
            panel = {c["name"]: c for c in canvas["children"]}
            for name, names in parts.items():
                with self.subTest(scene=scene_name, panel=name):
                    self.assertApart(rects_of(panel[name], names, screen_rect(panel[name], full)))

    def test_site_counters_show_their_own_icons(self):
        with open(os.path.join(ROOT, "assets", "Scenes", "Construction.json")) as f:
            site = json.load(f)
        canvas = next(o for o in site["objects"] if o["name"] == "Canvas")
        stats = next(c for c in canvas["children"] if c["name"] == "Stats")
        sprites = {}
        for counter in stats["children"]:
            icon = next(c for c in counter["children"] if c["name"] == "Icon")
            image = next(c["fields"] for c in icon["components"] if c["type"] == "Image")
            sprites[counter["name"]] = image["sprite"]
            self.assertEqual(image.get("color", [1, 1, 1, 1]), [1, 1, 1, 1], counter["name"] + " icon is tinted")
            self.assertTrue(os.path.exists(os.path.join(ROOT, "assets", image["sprite"] + ".png")), image["sprite"])
        self.assertEqual(len(set(sprites.values())), len(sprites), sprites)


if __name__ == "__main__":
    unittest.main(verbosity=2)
