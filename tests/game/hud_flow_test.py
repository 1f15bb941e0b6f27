#!/usr/bin/env python3
"""The HUD and the menu through the game executable, headless, each case from a record written by
the save tool and read back from the dump:
  1. the run's material counters: which show (held or still needed by the house) and that the shown
     ones fill the slots in order, for a table of houses and holdings; the reward icons fly under
     the counters;
  2. the menu: PLAY, its hint, SITE and the texts above stay clear of the character as the start
     camera shows it;
  3. a house the level cannot finish: the lose panel names the short materials with their counts
     and says what the level earned; SKIP NEXT LEVEL passes over a level number and goes to the
     house's next scene;
  4. a won level: the win panel says what the level earned;
  5. the settings panel's ON and OFF switches differ in colour as well as text;
  6. a bought upgrade pops its card and its level number, and a refused one does not.

usage: hud_flow_test.py GAME SAVE_TOOL WORK_DIR"""
import json
import math
import os
import shutil
import subprocess
import sys
import unittest

GAME, TOOL, WORK = sys.argv[1], sys.argv[2], sys.argv[3]
SCREEN = (720, 1280)
# The stats panel's material slots: the first one's anchored position and the steps to the next
# column and row (three to a row), as the level generator lays them out.
FIRST_SLOT, STEP, COLUMNS = (24, -130), (160, -54), 3
MATERIALS = ["Tree", "Stone", "Glass", "Metal", "Brick"]
# Houses of the first list by house index (one a level: the n-th is built first on scene n + 1).
CABIN, COTTAGE, VILLA = 2, 8, 12


def record(house, scene, held=None, money=0, level=0, sequential=None):
    values = {"Money": {"type": "Money", "current": money, "earned": 0, "spend": 0}}
    for kind, n in (held or {}).items():
        values[kind] = {"type": kind, "current": n, "earned": 0, "spend": 0}
    return {"level": level, "sounds": True, "haptics": True,
            "upgradeData": {"Year": 0, "Power": 0, "FireRate": 0, "Range": 0}, "gameValues": values,
            "houseIndex": house, "houseRepeatCounter": 0, "houseSceneIndex": scene,
            "houseBuildDataSequential": sequential or {}, "houseBuildData": {}, "firstLoopCompleted": False}


def play(name, rec, frames, script="", extra=()):
    """Runs the game from the loading scene on a fresh data folder holding `rec`; returns the dump."""
    work = os.path.join(WORK, name)
    shutil.rmtree(work, ignore_errors=True)
    data = os.path.join(work, "data")
    os.makedirs(data)
    with open(os.path.join(work, "record.json"), "w") as f:
        json.dump(rec, f)
    out = subprocess.run([TOOL, "write", os.path.join(work, "record.json"), os.path.join(data, "save.data")],
                         capture_output=True, text=True)
    assert out.returncode == 0, "save tool: " + out.stderr
    with open(os.path.join(work, "input.txt"), "w") as f:
        f.write(script)
    dump = os.path.join(work, "dump.json")
    out = subprocess.run([GAME, "--headless", "--fixed-dt", "0.0166667", "--seed", "1", "--data-dir", data,
                          "--frames", str(frames), "--input", os.path.join(work, "input.txt"), "--dump", dump,
                          *extra], capture_output=True, text=True)
    assert out.returncode == 0, "%s: exit %d: %s" % (name, out.returncode, out.stderr[-400:])
    with open(dump) as f:
        d = json.load(f)
    errors = [e["text"] for e in d["log"] if e["level"] == "error"]
    assert not errors, "%s logged errors: %s" % (name, errors[:3])
    out = subprocess.run([TOOL, "dump", os.path.join(data, "save.data")], capture_output=True, text=True)
    d["save"] = json.loads(out.stdout) if out.returncode == 0 else None
    return d


def obj(d, path):
    found = [o for o in d["objects"] if o["path"] == path]
    assert found, "no object " + path
    return found[0]


def fields(o, type_):
    for c in o["components"]:
        if c["type"] == type_:
            return c["fields"]
    raise AssertionError("no %s on %s" % (type_, o["path"]))


def screen_box(o):
    """A point-anchored UI element's rectangle in screen pixels (origin bottom left)."""
    rt = fields(o, "RectTransform")
    (x, y), (w, h), (px, py) = o["position"][:2], rt["sizeDelta"], rt["pivot"]
    return (x - px * w, y - py * h, x + (1 - px) * w, y + (1 - py) * h)


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def rotate(q, v):
    x, y, z, w = q
    tx, ty, tz = 2 * (y * v[2] - z * v[1]), 2 * (z * v[0] - x * v[2]), 2 * (x * v[1] - y * v[0])
    return (v[0] + w * tx + (y * tz - z * ty), v[1] + w * ty + (z * tx - x * tz), v[2] + w * tz + (x * ty - y * tx))


def project(d, point):
    """A world point on the screen of the main camera, in pixels from the bottom left."""
    cam = obj(d, "Main Camera")
    fov = fields(cam, "Camera")["fieldOfView"]
    q = cam["rotation"]
    rel = [p - c for p, c in zip(point, cam["position"])]
    v = rotate((-q[0], -q[1], -q[2], q[3]), rel)
    t = math.tan(math.radians(fov) / 2)
    return ((v[0] / v[2] / (t * SCREEN[0] / SCREEN[1]) + 1) / 2 * SCREEN[0], (v[1] / v[2] / t + 1) / 2 * SCREEN[1])


def shown_counters(d):
    """The material counters of the stats panel that show, in slot order, with their positions."""
    shown = []
    for kind in MATERIALS:
        o = obj(d, "Canvas/Stats/" + kind)
        if o["activeInHierarchy"]:
            shown.append((kind, tuple(round(v) for v in fields(o, "RectTransform")["anchoredPosition"])))
    return sorted(shown, key=lambda s: (-s[1][1], s[1][0]))


def slot(k):
    return (FIRST_SLOT[0] + (k % COLUMNS) * STEP[0], FIRST_SLOT[1] + (k // COLUMNS) * STEP[1])


# Frames: the loading scene and the fade are over by 90; PLAY sits at (360, 730).
TAP_PLAY = "90 pointer-down 360 730\n92 pointer-up 360 730\n"


class CountersTest(unittest.TestCase):
    # (name, house, scene, held, placed groups of an ordered house, counters expected in slot order)
    CASES = [
        # Wood is all the cabin needs; stone, glass and metal are held, so they show too, closed up.
        ("held materials show", CABIN, 1, {"Stone": 3, "Glass": 5, "Metal": 1}, None,
         ["Tree", "Stone", "Glass", "Metal"]),
        # The cottage needs no metal: brick takes the slot under wood, not one under stone.
        ("brick under wood", COTTAGE, 9, {}, None, ["Tree", "Stone", "Glass", "Brick"]),
        # Every group but the windows placed: glass alone is left, in the first slot.
        ("a lone glass counter", COTTAGE, 9, {}, {str(g): 999 for g in range(10) if g != 6}, ["Glass"]),
        # Stone held after the house stopped needing it keeps its counter.
        ("stone held, not needed", COTTAGE, 9, {"Stone": 4}, {str(g): 999 for g in range(10) if g != 6},
         ["Stone", "Glass"]),
        ("all five", VILLA, 13, {}, None, ["Tree", "Stone", "Glass", "Metal", "Brick"]),
    ]

    def test_counters_show_when_held_or_needed_and_fill_the_slots_in_order(self):
        for name, house, scene, held, sequential, expected in self.CASES:
            with self.subTest(case=name):
                d = play("counters-" + name.replace(" ", "-"), record(house, scene, held, sequential=sequential), 100)
                shown = shown_counters(d)
                self.assertEqual([k for k, _ in shown], expected)
                self.assertEqual([p for _, p in shown], [slot(k) for k in range(len(expected))])

    def test_reward_icons_fly_under_the_counters(self):
        d = play("icons", record(CABIN, 1), 100)
        paths = [o["path"] for o in d["objects"]]
        self.assertLess(paths.index("Canvas/Icons"), paths.index("Canvas/Stats"),
                        "the flying icons draw over the counters they fly to")


class MenuTest(unittest.TestCase):
    def test_menu_buttons_and_texts_stay_clear_of_the_character(self):
        d = play("menu", record(CABIN, 1), 100)
        player = [o for o in d["objects"] if o["path"].endswith("/Run/Player")][0]
        head = obj(d, player["path"] + "/Model/Head")
        feet = player["position"]
        scale = head["localScale"][1] * obj(d, player["path"] + "/Model")["localScale"][1] * player["localScale"][1]
        top = [head["position"][0], head["position"][1] + 0.5 * scale, head["position"][2]]
        (fx, fy), (tx, ty) = project(d, feet), project(d, top)
        # The body's width: the arms reach about half a unit to each side.
        (lx, _), (rx, _) = project(d, [feet[0] - 0.45, 1, feet[2]]), project(d, [feet[0] + 0.45, 1, feet[2]])
        character = (lx, fy, rx, ty)
        self.assertGreater(ty - fy, 100, "the character is not on screen: %s" % (character,))
        for part in ["Title", "Level", "Play", "Hint", "Site"]:
            o = obj(d, "Canvas/Menu/" + part)
            self.assertTrue(o["activeInHierarchy"], part)
            self.assertFalse(overlap(screen_box(o), character), (part, screen_box(o), "character", character))


class EndPanelsTest(unittest.TestCase):
    # Frames and taps for a house that cannot be finished: the villa on the first level, whose trees
    # give wood only. PLAY, no steering, the finger held from the middle of the run to past the
    # finish; the lose panel is up by frame 1300 and SKIP NEXT LEVEL sits at (360, 440).
    HOLD = "900 pointer-down 360 300\n1300 pointer-up 360 300\n"

    def earned_matches(self, d, panel):
        values = [c["fields"] for o in d["objects"] for c in o["components"] if c["type"] == "ValueManager"][0]
        earned = {v["data"]["type"]: v["data"]["earned"] for v in values["ValueList"]}
        text = fields(obj(d, "Canvas/%s/Earned" % panel), "EarnedText")["shownText"]
        self.assertTrue(text.startswith("EARNED  +%d COINS" % math.ceil(earned["Money"])), text)
        if earned.get("Tree", 0) > 0:
            self.assertIn("+%d WOOD" % math.ceil(earned["Tree"]), text)
        self.assertGreater(earned["Money"], 0)

    def test_lose_panel_names_what_was_missing_and_what_was_earned(self):
        d = play("lose", record(VILLA, 1), 1300, TAP_PLAY + self.HOLD)
        self.assertEqual(d["statics"]["BA"]["gameStatus"], "Lose")
        reason = obj(d, "Canvas/Lose/Reason")
        self.assertTrue(reason["activeInHierarchy"])
        text = fields(reason, "LoseReasonText")["shownText"]
        self.assertTrue(text.startswith("NOT ENOUGH "), text)
        for kind in ["STONE 0/", "GLASS 0/", "METAL 0/", "BRICK 0/"]:
            self.assertIn(kind, text)
        self.assertNotIn("WOOD", text, "wood was not short")
        self.assertEqual(fields(reason, "Text")["text"], text)
        self.earned_matches(d, "Lose")

    def test_skip_next_level_passes_a_level_and_goes_to_the_houses_next_scene(self):
        skip = "1400 pointer-down 360 440\n1402 pointer-up 360 440\n"
        d = play("skip", record(VILLA, 1), 1700, TAP_PLAY + self.HOLD + skip)
        # The loss moved the villa on to the second scene of its list (13, 14); the skip passed over
        # level 2, so the next run is the third level.
        self.assertEqual(d["activeScene"]["name"], "Level 14")
        self.assertEqual(d["save"]["level"], 2)
        self.assertEqual(d["save"]["houseSceneIndex"], 14)

    def test_win_panel_says_what_was_earned(self):
        d = play("win", record(CABIN, 1), 1300, extra=["--autoplay", "--levels", "1"])
        self.assertEqual(d["statics"]["BA"]["gameStatus"], "Win")
        self.assertTrue(obj(d, "Canvas/Win/Earned")["activeInHierarchy"])
        self.earned_matches(d, "Win")


class SettingsTest(unittest.TestCase):
    def test_on_and_off_switches_look_different(self):
        # SET at the top right, then the sounds switch: sounds off, haptics still on.
        script = "80 pointer-down 650 1220\n82 pointer-up 650 1220\n100 pointer-down 530 760\n102 pointer-up 530 760\n"
        d = play("settings", record(CABIN, 1), 130, script)
        self.assertFalse(d["save"]["sounds"])
        self.assertTrue(d["save"]["haptics"])
        looks = {}
        for name in ["SOUNDS", "HAPTICS"]:
            front = fields(obj(d, "Canvas/Settings/%s/Switch/pivot/front" % name), "Image")["color"]
            label = fields(obj(d, "Canvas/Settings/%s/Switch/pivot/text" % name), "Text")["text"]
            looks[name] = (label, [round(c, 3) for c in front])
        self.assertEqual(looks["SOUNDS"][0], "OFF")
        self.assertEqual(looks["HAPTICS"][0], "ON")
        off, on = looks["SOUNDS"][1], looks["HAPTICS"][1]
        self.assertGreater(sum(abs(a - b) for a, b in zip(off[:3], on[:3])), 0.3, looks)


class UpgradePopTest(unittest.TestCase):
    # The second card (POWER, price 100) of the menu's upgrade row, tapped at frame 90.
    TAP = "90 pointer-down 276 170\n92 pointer-up 276 170\n"

    def card(self, money):
        d = play("upgrade-%d" % money, record(CABIN, 1, money=money), 99, self.TAP)
        buttons = [o for o in d["objects"] if o["path"] == "Canvas/Menu/Upgrades/Buttons/UpgradeButton"]
        power = [b for b in buttons if fields(b, "UpgradeButton")["shownHeader"] == "POWER"][0]
        index = d["objects"].index(power)
        pivot, level = d["objects"][index + 1], None
        for o in d["objects"][index:]:
            if o["path"].endswith("/pivot/Level"):
                level = o
                break
        return fields(power, "UpgradeButton"), pivot["localScale"][0], level["localScale"][0]

    def test_a_purchase_pops_the_card_and_its_level(self):
        button, card, level = self.card(1000)
        self.assertEqual(button["shownLevel"], "LVL 2")
        self.assertGreater(card, 1.05)
        self.assertGreater(level, card, "the level number pops more than the card")

    def test_a_refused_purchase_does_not_pop(self):
        button, card, level = self.card(0)
        self.assertEqual(button["shownLevel"], "LVL 1")
        self.assertEqual((card, level), (1, 1))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
