#!/usr/bin/env python3
"""The content generators' shared writer, their --check against the shipped assets, the screen
layouts of the level scenes (the run's HUD: nothing on the game panel overlaps, the year display
stays off the upper half of the screen where the road ahead shows, the material counters fit their
slots whichever of them show; the menu and the end panels), the tower blocks' bodies and animations
(each owns its part of a block, and only the ground and other blocks meet a block), and that every
level's house can be built from what that level and the levels before it give."""
import copy
import itertools
import json
import os
import runpy
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
from content.levels import house_levels, load_all  # noqa: E402
from content.output import WIDTH, Output, dump  # noqa: E402

GENERATORS = ["scripts/levels/make_levels.py", "scripts/sources/make_sources.py", "scripts/levels/make_gates.py",
              "scripts/levels/build_levels.py", "scripts/endgame/make_endgame.py", "scripts/site/make_site.py",
              "scripts/audio/make_sounds.py"]
SCREEN = (720, 1280)


class OutputTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.root = self.dir.name
        with open(os.path.join(self.root, "same.json"), "w") as f:
            f.write('{"a": 1}\n')
        with open(os.path.join(self.root, "old.json"), "w") as f:
            f.write('{"a": 0}\n')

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
        self.assertEqual(self.read("old.json"), b'{"a": 0}\n')
        self.assertFalse(os.path.exists(os.path.join(self.root, "sub")))

    def test_write_rewrites_changed_files_then_check_passes(self):
        same = os.path.join(self.root, "same.json")
        os.utime(same, (1, 1))
        self.assertEqual(self.queue(check=False).finish(), 0)
        self.assertEqual(self.read("old.json"), b'{"a": 1}\n')
        self.assertEqual(self.read("sub/new.bin"), b"\x89PNG")
        self.assertEqual(self.read("sub/text.txt"), b"x\n")
        self.assertEqual(os.stat(same).st_mtime, 1, "an unchanged file was rewritten")
        self.assertEqual(self.queue(check=True).finish(), 0)


class CompactJsonTest(unittest.TestCase):
    def test_what_fits_stays_on_one_line_and_the_rest_opens_one_entry_a_line(self):
        cases = [
            ({"position": [1, 2.5, -3], "name": "Tree"}, ['{"position": [1, 2.5, -3], "name": "Tree"}']),
            ([], ["[]"]),
            ({"a": {}}, ['{"a": {}}']),
            ({"long": ["x" * 60, "y" * 60]}, ['{', ' "long": [', '  "' + "x" * 60 + '",', '  "' + "y" * 60 + '"',
                                                ' ]', '}']),
            ([{"k": "v" * 95}, "w" * 10], ['[', ' {"k": "' + "v" * 95 + '"},', ' "' + "w" * 10 + '"', ']']),
        ]
        for value, lines in cases:
            with self.subTest(value=str(value)[:40]):
                text = dump(value)
                self.assertEqual(text, "\n".join(lines) + "\n")
                self.assertEqual(json.loads(text), value)
                self.assertTrue(all(len(line) <= WIDTH for line in lines))


class GeneratorsTest(unittest.TestCase):
    def test_shipped_assets_match_their_generators(self):
        for script in GENERATORS:
            with self.subTest(script=script):
                run = subprocess.run([sys.executable, os.path.join(ROOT, script), "--check"], cwd=ROOT,
                                     capture_output=True, text=True)
                self.assertEqual(run.returncode, 0, run.stdout + run.stderr)


    def test_no_generator_writes_another_ones_file(self):
        owners = {}
        finish = Output.finish
        argv = sys.argv
        try:
            for script in GENERATORS:
                def record(out, script=script):
                    for path in out.files:
                        owners.setdefault(path, []).append(script)
                    return 0
                Output.finish = record
                sys.argv = [script, "--check"]
                try:
                    runpy.run_path(os.path.join(ROOT, script), run_name="__main__")
                except SystemExit:
                    pass
        finally:
            Output.finish = finish
            sys.argv = argv
        self.assertIn("Levels/Level 1.json", owners)
        self.assertEqual({p: w for p, w in owners.items() if len(w) > 1}, {})


class DescriptionTest(unittest.TestCase):
    """A broken level description or build list stops the generator with the file and what to fix."""
    GOOD = {"road": [["Game", 20], ["EndGame", 24]], "houses": {"Cabin": 1}, "decoration": {"seed": 1, "spacing": [5, 7]}}

    def load(self, descriptions, build):
        with tempfile.TemporaryDirectory() as d:
            for name, desc in descriptions.items():
                with open(os.path.join(d, name + ".json"), "w") as f:
                    f.write(desc if isinstance(desc, str) else json.dumps(desc))
            with open(os.path.join(d, "build.txt"), "w") as f:
                f.write(build)
            return house_levels(load_all(d))

    def test_broken_descriptions_are_refused_with_what_to_fix(self):
        cases = [
            ({"A": dict(self.GOOD, speed=3)}, "A\n", "unknown key 'speed'"),
            ({"A": {k: v for k, v in self.GOOD.items() if k != "road"}}, "A\n", "'road' is missing"),
            ({"A": dict(self.GOOD, road=[["EndGame", 24], ["Game", 20]])}, "A\n", "must end with an \"EndGame\""),
            ({"A": dict(self.GOOD, road=[["Game", -1], ["EndGame", 24]])}, "A\n", "road[0] must be"),
            ({"A": dict(self.GOOD, gates=[{"name": "G", "z": 3}])}, "A\n", "gates[0] must be an object with"),
            ({"A": "{"}, "A\n", "A.json: not valid JSON"),
            ({"A": self.GOOD}, "A\nB\n", "names 'B', but"),
            ({"A": self.GOOD}, "A\n# again\nA\n", "line 3 names 'A' a second time"),
            ({"A": self.GOOD}, "# none\n", "lists no level"),
            ({"A": self.GOOD, "B": self.GOOD}, "A\nB\n", "A and B both take place 1 in Cabin's levels"),
        ]
        for descriptions, build, wanted in cases:
            with self.subTest(wanted=wanted):
                with self.assertRaises(SystemExit) as caught:
                    self.load(descriptions, build)
                self.assertIn(wanted, str(caught.exception))

    def test_a_source_that_is_no_template_is_refused(self):
        sys.path.insert(0, os.path.join(ROOT, "scripts", "levels"))
        import build_levels
        with self.assertRaises(SystemExit) as caught:
            build_levels.check_sources([("A", {"sources": [{"kind": "BrickTower6", "x": 0, "z": 5}]})])
        self.assertIn("levels/A.json: sources[0] is a 'BrickTower6', which is not a source template", str(caught.exception))
        build_levels.check_sources([("A", {"sources": [{"kind": "BrickTower5", "x": 0, "z": 5}]})])

    def test_the_director_fields_reach_the_levels_game_manager(self):
        sys.path.insert(0, os.path.join(ROOT, "scripts", "levels"))
        import build_levels
        for director, wanted in (({"treeAmount": 25}, 25), ({}, None)):
            with self.subTest(director=director):
                level = resolve(build_levels.level_template(1, dict(self.GOOD, director=director))["template"])
                manager = next(c for o in walk(level) for c in o.get("components", []) if c["type"] == "GameManager")
                self.assertEqual(manager.get("fields", {}).get("treeAmount"), wanted)

    def test_a_house_lists_its_levels_by_their_places(self):
        second = dict(self.GOOD, houses={"Cabin": 2, "Villa": 1})
        self.assertEqual(self.load({"A": second, "B": self.GOOD}, "A\nB\n"), {"Cabin": [2, 1], "Villa": [1]})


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
        for scene_name, scene in level_scenes():
            with self.subTest(scene=scene_name):
                canvas = scene_canvas(scene)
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
                root = resolve(load_asset("Templates/Sources/" + name[:-len(".json")])["template"])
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


# ---- every house can be built ------------------------------------------------------------------
# What the content holds, read the way the game reads it: the build list's level scenes, the
# template instances in them (with their overrides), the sources on each level's road, the house
# lists of its end-game field and the pieces of each house.
MATERIALS = ["Tree", "Stone", "Glass", "Metal", "Brick"]
# A good run does not break everything on its road: the houses must be buildable from this share.
MARGIN = 0.5
# What a newly made GameManager pays per piece of each material.
DEFAULT_AMOUNT = 10


def load_asset(name):
    with open(os.path.join(ROOT, "assets", name + ".json")) as f:
        return json.load(f)


def find_path(node, path):
    for name in [p for p in path.split("/") if p]:
        node = next(c for c in node.get("children", []) if c.get("name") == name)
    return node


def resolve(node):
    """An object description with its template instances expanded and their overrides applied."""
    if isinstance(node.get("template"), str):
        base = copy.deepcopy(resolve(load_asset(node["template"])["template"]))
        for key in ("name", "active"):
            if key in node:
                base[key] = node[key]
        base.setdefault("components", []).extend(copy.deepcopy(node.get("components", [])))
        base.setdefault("children", []).extend(resolve(c) for c in node.get("children", []))
        for o in node.get("overrides", []):
            target = find_path(base, o.get("path", ""))
            for c in target.get("components", []):
                if c["type"] == o.get("type"):
                    c.setdefault("fields", {}).update(o.get("fields", {}))
        return base
    out = dict(node)
    out["children"] = [resolve(c) for c in node.get("children", [])]
    return out


def active_objects(node):
    if node.get("active", True) is False:
        return
    yield node
    for c in node.get("children", []):
        yield from active_objects(c)


def house_needs(name):
    """A house template's levelArray and its pieces by material."""
    root = resolve(load_asset(name)["template"])
    house = next(c for c in root["components"] if c["type"] == "House")
    needs = dict.fromkeys(MATERIALS, 0)
    for o in active_objects(root):
        for c in o.get("components", []):
            if c["type"] == "HousePiece":
                needs[c.get("fields", {}).get("_sourceType", "Tree")] += 1
    return house.get("fields", {}).get("levelArray", []), needs


def level_content(scene_name):
    """What one level scene can give, by material, and its end-game field's house lists."""
    objects = [resolve(o) for o in load_asset(scene_name)["objects"]]
    found = [o for root in objects for o in active_objects(root)]
    comps = [(o, c) for o in found for c in o.get("components", [])]
    amounts = dict.fromkeys(MATERIALS, DEFAULT_AMOUNT)
    for _, c in comps:
        if c["type"] == "GameManager":
            for m in MATERIALS:
                amounts[m] = c.get("fields", {}).get(m.lower() + "Amount", DEFAULT_AMOUNT)
    gives = dict.fromkeys(MATERIALS, 0.0)
    lists = None
    for o, c in comps:
        f = c.get("fields", {})
        if c["type"] == "EndGame":
            lists = (f.get("houses", []), f.get("loopHouses", []))
        elif c["type"] == "Tree":
            # A tree holds logHeight x logWidth of volume, each unit a slice worth treeAmount.
            gives[f["pieceType"]] += f["logHeight"] * f["logWidth"] * amounts[f["pieceType"]]
        elif "pieceType" in f:
            # A tower: every object of its stack pays the amount of its material when it breaks.
            tower = next(t for t in o["components"] if t["type"] == "SourceTower")
            gives[f["pieceType"]] += tower["fields"]["towerHeight"] * amounts[f["pieceType"]]
    return gives, lists


def house_shortfalls(levels, lists, houses, margin=MARGIN):
    """Where a house cannot be built. levels: {scene index: what it gives}; lists: (first pass,
    loop) of house names; houses: {name: (levelArray, needs)}. The first pass builds each house on
    the first scene of its levelArray, and after a loss on the next ones, keeping what it placed;
    materials left over carry on to the next house. After the first pass any level scene may build
    the loop's first house. Each house must be covered by `margin` of what the levels up to it gave,
    less what the houses before it used.
    From then on the loop's first house is the house of every level, on a level scene drawn at
    random (each as likely): built over and over, it must also be covered by `margin` of what an
    average level scene gives, or the stock runs dry and later loop levels are lost whatever the
    first pass left over."""
    problems = []
    stock = dict.fromkeys(MATERIALS, 0.0)

    def check(house, needs, scenes, gathered):
        for m in MATERIALS:
            if needs[m] > gathered[m] + 1e-6:
                problems.append("%s on scenes %s needs %d %s, but the levels up to it give %g (%g of what "
                                "they hold, less what earlier houses used)" %
                                (house, scenes, needs[m], m, gathered[m], margin))

    first, loop = lists
    for house in first:
        array, needs = houses[house]
        if not array:
            problems.append("%s has an empty levelArray" % house)
            continue
        gathered = dict(stock)
        for i, scene in enumerate(array):
            if scene not in levels:
                problems.append("%s names scene %d, which is not a level scene" % (house, scene))
                break
            for m in MATERIALS:
                gathered[m] += margin * levels[scene][m]
            check(house, needs, array[:i + 1], gathered)
        if array[0] in levels:
            for m in MATERIALS:
                stock[m] += margin * levels[array[0]][m] - needs[m]
    if loop:
        _, needs = houses[loop[0]]
        for scene, gives in sorted(levels.items()):
            check(loop[0], needs, [scene], {m: stock[m] + margin * gives[m] for m in MATERIALS})
        for m in MATERIALS:
            per_level = margin * sum(gives[m] for gives in levels.values()) / len(levels)
            if needs[m] > per_level + 1e-6:
                problems.append("%s, built on every loop level, needs %d %s, but an average level scene gives "
                                "%g (%g of what it holds)" % (loop[0], needs[m], m, per_level, margin))
    return problems


def shipped_game():
    scenes = load_asset("build")["scenes"]
    levels, lists = {}, None
    for index, name in enumerate(scenes[1:], start=1):
        gives, scene_lists = level_content(name)
        levels[index] = gives
        if scene_lists is None:
            raise AssertionError("%s has no end-game field" % name)
        if lists is not None and scene_lists != lists:
            raise AssertionError("%s lists other houses than the level scenes before it" % name)
        lists = scene_lists
    houses = {name: house_needs(name) for name in lists[0] + lists[1]}
    return levels, lists, houses


class HouseMaterialsTest(unittest.TestCase):
    def test_every_shipped_house_can_be_built_from_its_levels(self):
        levels, lists, houses = shipped_game()
        self.assertGreater(len(levels), 0)
        self.assertEqual(house_shortfalls(levels, lists, houses), [])

    def test_every_level_scene_places_pieces_the_same_way(self):
        # Group by group and any affordable piece keep their progress in different maps of the save
        # record: a house lost on a level of one way and continued on one of the other starts again.
        ways = {}
        for name in load_asset("build")["scenes"][1:]:
            objects = [resolve(o) for o in load_asset(name)["objects"]]
            for o in [o for root in objects for o in active_objects(root)]:
                for c in o.get("components", []):
                    if c["type"] == "GameManager":
                        ways[name] = c.get("fields", {}).get("orederedBuild", False)
        self.assertEqual(len(set(ways.values())), 1, ways)

    def test_the_check_finds_what_a_house_lacks(self):
        none = dict.fromkeys(MATERIALS, 0)

        def give(**kw):
            return dict(none, **kw)
        # name, levels, first-pass houses {name: (levelArray, needs)} in order, loop houses, what
        # the problems must say (none: no problem)
        cases = [
            ("no glass anywhere", {1: give(Tree=100), 2: give(Tree=100)},
             {"A": ([1], give(Tree=10)), "B": ([2], give(Tree=10, Glass=6))}, [], ["B on scenes [2] needs 6 Glass"]),
            ("glass on the next scene only after a loss", {1: give(Tree=100), 2: give(Glass=20)},
             {"A": ([1, 2], give(Tree=10, Glass=6))}, [], ["A on scenes [1] needs 6 Glass"]),
            ("a level's wood left over builds the next house", {1: give(Tree=100), 2: give(Stone=100)},
             {"A": ([1], give(Tree=20)), "B": ([2], give(Tree=30, Stone=10))}, [], []),
            ("the margin: half of what the road holds", {1: give(Tree=100)}, {"A": ([1], give(Tree=51))}, [],
             ["A on scenes [1] needs 51 Tree"]),
            ("earlier houses use up the stock", {1: give(Tree=100), 2: give(Stone=100)},
             {"A": ([1], give(Tree=40)), "B": ([2], give(Tree=20))}, [], ["B on scenes [2] needs 20 Tree"]),
            ("a scene the build does not have", {1: give(Tree=100)}, {"A": ([1, 7], give(Tree=1))}, [],
             ["A names scene 7"]),
            ("the loop house on a scene without its stone", {1: give(Tree=100), 2: give(Stone=100)},
             {"A": ([1], give(Tree=10)), "L": ([2], give(Stone=20))}, ["L"], ["L on scenes [1] needs 20 Stone"]),
            # The first pass leaves 100 brick, enough for the first loop level on any scene, but the
            # scenes give 60 a level on average against the 40 the loop house takes every level.
            ("the loop house outruns what the scenes give", {1: give(Tree=100), 2: give(Brick=200), 3: give()},
             {"A": ([1], give(Tree=10)), "B": ([2], give(Tree=10)), "L": ([3], give(Brick=40))}, ["L"],
             ["L, built on every loop level, needs 40 Brick, but an average level scene gives 33.3333"]),
            ("the loop house within what the scenes give", {1: give(Tree=100), 2: give(Brick=200), 3: give(Brick=40)},
             {"A": ([1], give(Tree=10)), "B": ([2], give(Tree=10)), "L": ([3], give(Brick=40))}, ["L"], []),
        ]
        for name, levels, houses, loop, wanted in cases:
            with self.subTest(case=name):
                first = [h for h in houses if h not in loop]
                problems = house_shortfalls(levels, (first, loop), houses)
                if not wanted:
                    self.assertEqual(problems, [])
                for w in wanted:
                    self.assertTrue(any(w in p for p in problems), (w, problems))

def level_scenes():
    """The template level system's scene and every scene of the build list after the loading scene."""
    for name in ["Scenes/Level"] + load_asset("build")["scenes"][1:]:
        yield name, load_asset(name)


def scene_canvas(scene):
    """A level scene's canvas, its template instance expanded."""
    return next(c for c in (resolve(o) for o in scene["objects"]) if c.get("name") == "Canvas")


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
            canvas = scene_canvas(scene)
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
                canvas = scene_canvas(scene)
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
            canvas = scene_canvas(scene)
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
