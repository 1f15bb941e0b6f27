#!/usr/bin/env python3
"""Writes the end of the run's content: the block and its floating numbers, the end-game field
template with the house lists (one template, shared by every level), the houses built from
primitive pieces, their materials, the "EndField" group of each level template, the level scenes
of the scenes level system and the build list.

    python3 scripts/endgame/make_endgame.py            # rewrite everything it owns under assets/
    python3 scripts/endgame/make_endgame.py --check    # exit 1 when a written file would change

Run it after scripts/levels/make_levels.py, scripts/sources/make_sources.py and
scripts/levels/make_gates.py: each level scene is the shared level scene (Scenes/Level.json, the
template level system's) with the level template placed in it instead of the level manager.

The houses: HOUSES lists the first pass in order, LOOP_HOUSES the loop. Each house's levelArray
names the level scenes it is built on (a loss moves on to the next one). The materials each level
offers come from its sources (see make_sources.py): 1 wood; 2 wood, stone, glass; 3 all five;
4 wood, stone, brick, glass; 5 all five. tests/content/content_test.py checks that every house can
be built from them.
"""
import copy
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from content.builders import ASSETS, r4, rect  # noqa: E402
from content.output import Output  # noqa: E402
LEVEL_COUNT = 5
# Levels whose director places the pieces group by group (the others place any affordable piece).
# Every level: a house lost on one level scene is continued on another, and the two ways keep their
# progress in different maps of the save record, so a house moved between them would start again.
ORDERED_LEVELS = set(range(1, LEVEL_COUNT + 1))

# ---- materials ------------------------------------------------------------------------------------
MATERIALS = {
    "Materials/Houses/Preview": {"color": [0.62, 0.86, 1.0, 0.22], "emission": [0.1, 0.16, 0.22, 1],
                                 "blendMode": "Transparent"},
    "Materials/Houses/Wood": {"color": [0.78, 0.52, 0.29, 1]},
    "Materials/Houses/WoodDark": {"color": [0.52, 0.32, 0.18, 1]},
    "Materials/Houses/Stone": {"color": [0.66, 0.67, 0.7, 1]},
    "Materials/Houses/Glass": {"color": [0.58, 0.86, 1.0, 0.8], "emission": [0.14, 0.2, 0.26, 1],
                               "blendMode": "Transparent"},
    "Materials/Houses/Metal": {"color": [0.48, 0.55, 0.66, 1], "emission": [0.03, 0.03, 0.05, 1]},
    "Materials/Houses/Brick": {"color": [0.8, 0.36, 0.25, 1]},
    "Materials/Houses/RoofTile": {"color": [0.86, 0.3, 0.22, 1]},
    "Materials/EndGame/Block": {"color": [1.0, 0.76, 0.22, 1]},
    "Materials/EndGame/BlockTop": {"color": [1.0, 0.88, 0.45, 1]},
    "Materials/EndGame/Hole": {"color": [0.07, 0.06, 0.06, 1], "lit": False},
    "Materials/EndGame/HoleRim": {"color": [0.55, 0.5, 0.44, 1]},
    "Materials/EndGame/Plot": {"color": [0.46, 0.72, 0.34, 1]},
    "Materials/EndGame/Path": {"color": [0.9, 0.8, 0.6, 1]},
    "Materials/EndGame/Fence": {"color": [0.96, 0.94, 0.9, 1]},
}
KIND_MATERIAL = {"Tree": "Materials/Houses/Wood", "Stone": "Materials/Houses/Stone",
                 "Glass": "Materials/Houses/Glass", "Metal": "Materials/Houses/Metal",
                 "Brick": "Materials/Houses/Brick"}


def visual(name, mesh, material, position, scale, rotation=None):
    o = {"name": name, "position": r4(position), "scale": r4(scale),
         "components": [{"type": "MeshFilter", "fields": {"mesh": mesh}},
                        {"type": "MeshRenderer", "fields": {"materials": [material]}}]}
    if rotation is not None:
        o["rotation"] = r4(rotation)
    return o


def text(t, size, color=(1, 1, 1, 1), align="MiddleCenter"):
    return {"type": "Text", "fields": {"text": t, "fontSize": size, "color": list(color), "alignment": align,
                                       "fontStyle": "Bold", "horizontalOverflow": "Overflow",
                                       "verticalOverflow": "Overflow", "raycastTarget": False}}


OUTLINE = {"type": "Outline", "fields": {"effectColor": [0.05, 0.06, 0.12, 0.85], "effectDistance": [3, -3]}}


# ---- the block -------------------------------------------------------------------------------------------
def block_template():
    # The number lies on the top face, where the steep end-game camera reads it.
    label = {"name": "Label", "position": [0, 0.5, 0], "rotation": [90, 0, 0], "scale": [0.01, 0.01, 0.01],
             "components": [rect((0.5, 0.5), (0, 0), (110, 110)), {"type": "Canvas", "fields": {"renderMode": "WorldSpace"}}],
             "children": [{"name": "Value", "components": [
                 rect((0.5, 0.5), (0, 0), (110, 110)), dict(text("1", 60, (0.36, 0.16, 0.04, 1)), id=2)]}]}
    vis = {"name": "Visual", "components": [
        {"type": "ScaleAnimation", "id": 3, "fields": {"scaleCurve": [[0, 1], [0.07, 1.18], [0.22, 1]]}}],
        "children": [visual("Body", "Cube", "Materials/EndGame/Block", (0, 0, 0), (1.0, 0.9, 1.0)),
                     visual("Top", "Cube", "Materials/EndGame/BlockTop", (0, 0.46, 0), (0.88, 0.03, 0.88)),
                     label]}
    return {"template": {"name": "Block", "components": [
        {"type": "Block", "fields": {"textMesh": {"ref": 2}, "popUp": {"ref": 3}, "scaleDown": {"ref": 4}}},
        {"type": "ScaleAnimation", "id": 4, "fields": {"scaleCurve": [[0, 1], [0.08, 1.15], [0.35, 0]]}},
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1.0, 0.9, 1.0]}}],
        "children": [vis]}}


# ---- houses ------------------------------------------------------------------------------------------
class House:
    """Collects the groups of one house; pieces are numbered by the game in hierarchy order."""

    def __init__(self, name):
        self.name = name
        self.groups = []
        self.ids = 2000

    def group(self, name, wait=()):
        self.ids += 1
        g = {"name": name, "id": self.ids, "components": [{"type": "HousePieceParent", "fields": {
            "waitTargets": [{"ref": w["id"]} for w in wait]}}], "children": []}
        self.groups.append(g)
        return g

    @staticmethod
    def piece(group, kind, mesh, position, scale, rotation=None, material=None):
        o = visual("%s %d" % (group["name"], len(group["children"]) + 1), mesh, material or KIND_MATERIAL[kind],
                   position, scale, rotation)
        o["components"].insert(0, {"type": "HousePiece", "fields": {"_sourceType": kind}})
        group["children"].append(o)


def build_house(name, level_array, width, depth, rows, floor, walls, roof, roof_material=None, windows=None,
                door="Tree", chimney=None, porch=None, logs=False):
    h = House(name)
    half_w, half_d = width / 2, depth / 2
    beam = 0.5
    floor_h = 0.3
    # Foundation: tiles, 1.5 units a side at most.
    nx, nz = max(2, math.ceil(width / 1.6)), max(2, math.ceil(depth / 1.6))
    g = h.group("Foundation")
    for iz in range(nz):
        for ix in range(nx):
            sx, sz = width / nx, depth / nz
            h.piece(g, floor, "Cube", (-half_w + sx * (ix + 0.5), floor_h / 2, -half_d + sz * (iz + 0.5)),
                    (sx - 0.05, floor_h, sz - 0.05))
    t = 0.34  # wall thickness

    def wall_beam(group, kind, x0, x1, y, z, along_x, height=beam):
        length = x1 - x0
        centre = (x0 + x1) / 2
        if along_x:
            pos = (centre, y, z)
            if logs:
                h.piece(group, kind, "Cylinder", pos, (height, length / 2, height), (0, 0, 90))
            else:
                h.piece(group, kind, "Cube", pos, (length, height - 0.03, t))
        else:
            pos = (z, y, centre)
            if logs:
                h.piece(group, kind, "Cylinder", pos, (height, length / 2, height), (90, 0, 0))
            else:
                h.piece(group, kind, "Cube", pos, (t, height - 0.03, length))

    top = floor_h + rows * beam
    back = h.group("Back Wall", [h.groups[0]])
    left = h.group("Left Wall", [h.groups[0]])
    right = h.group("Right Wall", [h.groups[0]])
    front = h.group("Front Wall", [h.groups[0]])
    door_w = 1.1
    door_rows = min(rows - 1, 4)
    for r in range(rows):
        y = floor_h + beam * (r + 0.5)
        wall_beam(back, walls, -half_w, half_w, y, half_d - t / 2, True)
        wall_beam(left, walls, -half_d + t, half_d - t, y, -half_w + t / 2, False)
        wall_beam(right, walls, -half_d + t, half_d - t, y, half_w - t / 2, False)
        if r < door_rows:
            wall_beam(front, walls, -half_w, -door_w / 2, y, -half_d + t / 2, True)
            wall_beam(front, walls, door_w / 2, half_w, y, -half_d + t / 2, True)
        else:
            wall_beam(front, walls, -half_w, half_w, y, -half_d + t / 2, True)
    wall_groups = [back, left, right, front]
    d = h.group("Door", [front])
    h.piece(d, door, "Cube", (0, floor_h + beam * door_rows / 2, -half_d + 0.06),
            (door_w - 0.08, beam * door_rows - 0.04, 0.12), material="Materials/Houses/WoodDark" if door == "Tree" else None)
    if windows:
        w = h.group("Windows", wall_groups)
        wy = floor_h + beam * (rows * 0.55)
        for x in (-half_w * 0.55, half_w * 0.55):
            h.piece(w, windows, "Cube", (x, wy, -half_d - 0.02), (0.9, 0.9, 0.1))
        for z in (-half_d * 0.35, half_d * 0.35):
            h.piece(w, windows, "Cube", (-half_w - 0.02, wy, z), (0.1, 0.9, 0.9))
            h.piece(w, windows, "Cube", (half_w + 0.02, wy, z), (0.1, 0.9, 0.9))
    # Gables: narrowing beams on the front and back walls up to the ridge.
    pitch = math.radians(34)
    overhang = 0.35
    run = half_d + overhang
    rise = run * math.tan(pitch)
    # Gables: narrowing beams up to the ridge. The ridge runs along x, so they stand on the left
    # and right walls.
    gables = h.group("Gables", wall_groups)
    steps = max(2, int(rise / beam))
    for s in range(steps):
        y = top + beam * (s + 0.5)
        span = 2 * max(0.25, (rise - beam * (s + 0.5)) / math.tan(pitch) - overhang)
        span = min(span, depth - 2 * t)
        for x in (-half_w + t / 2, half_w - t / 2):
            h.piece(gables, walls, "Cube", (x, y, 0), (t, beam - 0.03, span))
    # Roof: strips from each eave up to the ridge.
    roof_g = h.group("Roof", wall_groups + [gables])
    strips = 5 if depth < 6 else 6
    slope = run / math.cos(pitch)
    for side in (-1, 1):
        for i in range(strips):
            f = (i + 0.5) / strips
            z = side * run * (1 - f)
            y = top + rise * f + 0.1
            h.piece(roof_g, roof, "Cube", (0, y, z), (width + 2 * overhang, 0.16, slope / strips + 0.02),
                    (side * pitch * 180 / math.pi, 0, 0), material=roof_material)
    h.piece(roof_g, roof, "Cylinder", (0, top + rise + 0.16, 0), (0.24, width / 2 + overhang, 0.24), (0, 0, 90),
            material=roof_material)
    if chimney:
        c = h.group("Chimney", [roof_g])
        for k in range(4):
            h.piece(c, chimney, "Cube", (half_w * 0.55, top + rise * 0.5 + 0.45 * k, half_d * 0.3), (0.6, 0.42, 0.6))
    if porch:
        p = h.group("Porch", [d])
        for x in (-1.2, 1.2):
            h.piece(p, porch, "Cylinder", (x, floor_h + 0.8, -half_d - 0.9), (0.16, 0.8, 0.16))
        h.piece(p, porch, "Cube", (0, floor_h + 1.65, -half_d - 0.6), (2.9, 0.12, 1.5))
        h.piece(p, floor, "Cube", (0, 0.1, -half_d - 0.6), (2.9, 0.2, 1.4))

    # The views look at the middle of the finished house; the complete view turns about it.
    aim = (0, (top + rise) * 0.45, 0)

    def view(name, cam_id, position, active=True):
        dx, dy, dz = (aim[0] - position[0], aim[1] - position[1], aim[2] - position[2])
        yaw = math.degrees(math.atan2(dx, dz))
        pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
        o = {"name": name, "id": cam_id, "position": r4(position), "rotation": r4((pitch, yaw, 0)),
             "components": [{"type": "VirtualCamera", "fields": {"fieldOfView": 60}}]}
        if not active:
            o["active"] = False
        return o

    size = max(width, depth)
    cams = {"name": "HouseCamera", "active": False, "position": [0, 0, 0], "components": [
        {"type": "HouseCamera", "fields": {"startCam": {"ref": 2901}, "endCam": {"ref": 2902},
                                           "completeCam": {"ref": 2903}, "objectRotator": {"ref": 2904},
                                           "transitionSpeed": 0.6, "completeTransitionTime": 1.2}},
        {"type": "ObjectRotator", "id": 2904, "fields": {"speed": 45, "axis": [0, 1, 0]}}],
        "children": [
            view("StartCam", 2901, (0, 2.5 + size * 0.75, -6 - size * 1.25)),
            view("EndCam", 2902, (-1.5, 4 + size * 1.1, -7 - size * 1.5), active=False),
            view("CompleteCam", 2903, (size * 1.5, 3 + size * 0.8, -size * 2.3), active=False),
        ]}
    root = {"name": name, "components": [{"type": "House", "fields": {
        "levelArray": level_array, "transparentMaterial": "Materials/Houses/Preview"}}],
        "children": h.groups + [cams]}
    return {"template": root}


def count_pieces(house):
    counts = {}

    def walk(o):
        for c in o.get("components", []):
            if c["type"] == "HousePiece":
                k = c["fields"]["_sourceType"]
                counts[k] = counts.get(k, 0) + 1
        for ch in o.get("children", []):
            walk(ch)
    walk(house["template"])
    return counts


# First pass, in order: a wood cabin a first-level run completes; a cottage of wood, stone, glass
# and brick, all of which level 4 holds (a loss there moves on to level 2); a villa of all five.
HOUSES = [
    ("Cabin", lambda: build_house("Cabin", [1, 2], 5.0, 4.4, 5, "Tree", "Tree", "Tree",
                                  roof_material="Materials/Houses/WoodDark", logs=True)),
    ("Cottage", lambda: build_house("Cottage", [4, 2], 5.6, 4.8, 5, "Stone", "Tree", "Tree",
                                    roof_material="Materials/Houses/WoodDark", windows="Glass", chimney="Brick",
                                    logs=True)),
    ("Villa", lambda: build_house("Villa", [3, 5], 6.4, 5.2, 6, "Stone", "Brick", "Metal", windows="Glass",
                                  chimney="Brick", porch="Tree")),
]
LOOP_HOUSES = [
    ("Manor", lambda: build_house("Manor", [5, 3], 7.2, 5.8, 7, "Stone", "Brick", "Brick",
                                  roof_material="Materials/Houses/RoofTile", windows="Glass", door="Metal",
                                  chimney="Stone", porch="Tree")),
]


# ---- the end-game field ------------------------------------------------------------------------------
def end_game_template():
    houses = ["Templates/Houses/" + n for n, _ in HOUSES]
    loop = ["Templates/Houses/" + n for n, _ in LOOP_HOUSES]
    plot_z = 11
    fence = []
    for k in range(-5, 6):
        for z in (plot_z - 6.6, plot_z + 6.6):
            fence.append(visual("Post", "Cube", "Materials/EndGame/Fence", (k * 1.5, 0.45, z), (0.14, 0.9, 0.14)))
    for x in (-7.5, 7.5):
        for k in range(-4, 5):
            fence.append(visual("Post", "Cube", "Materials/EndGame/Fence", (x, 0.45, plot_z + k * 1.5), (0.14, 0.9, 0.14)))
    for z in (plot_z - 6.6, plot_z + 6.6):
        fence.append(visual("Rail", "Cube", "Materials/EndGame/Fence", (-4.9, 0.65, z), (5.2, 0.1, 0.08)))
        fence.append(visual("Rail", "Cube", "Materials/EndGame/Fence", (4.9, 0.65, z), (5.2, 0.1, 0.08)))
    for x in (-7.5, 7.5):
        fence.append(visual("Rail", "Cube", "Materials/EndGame/Fence", (x, 0.65, plot_z), (0.08, 0.1, 13.2)))
    yard = {"name": "Yard", "children": [
        visual("Plot", "Cube", "Materials/EndGame/Plot", (0, -0.05, plot_z), (15, 0.1, 13.2)),
        visual("Path", "Cube", "Materials/EndGame/Path", (0, 0.005, plot_z - 5.5), (1.6, 0.02, 3)),
    ] + fence}
    hole = {"name": "HoleCenter", "position": [3.6, 0.06, 4.2], "components": [{"type": "HoleCenter"}],
            "children": [visual("Rim", "Cylinder", "Materials/EndGame/HoleRim", (0, 0, 0), (1.5, 0.05, 1.5)),
                         visual("Hole", "Cylinder", "Materials/EndGame/Hole", (0, 0.03, 0), (1.15, 0.05, 1.15))]}
    # The blocks' damage numbers go to the level's one DamageIndicator (the run's "YearTexts").
    block = {"template": "Templates/EndGame/Block", "name": "Block Template", "id": 3001, "active": False}
    return {"template": {"name": "EndGame", "components": [{"type": "EndGame", "fields": {
        "endGameItem": {"ref": 3001}, "_width": 5, "_density": [0.8, 0.45], "_offset": [0, 0.45, 2],
        "_blockHealthIncrease": 2, "houses": houses, "loopHouses": loop, "housePosition": [0, 0, plot_z]}}],
        "children": [block, hole, yard]}}


def level_length(level):
    for g in level["template"]["children"]:
        if g.get("name") == "Road":
            for c in g.get("components", []):
                if c["type"] == "RoadGenerator":
                    return sum(r["length"] for r in c["fields"]["roads"])
    raise SystemExit("make_endgame: a level template has no Road group with a RoadGenerator")


def end_field_group(level):
    return {"name": "EndField", "children": [
        {"template": "Templates/EndGame/EndGame", "name": "EndGame", "position": [0, 0, level_length(level)]}]}


# ---- the house UI and the level scenes ---------------------------------------------------------------
NEED_SPRITES = [("Tree", "Sprites/wood"), ("Stone", "Sprites/stone"), ("Glass", "Sprites/glass"),
                ("Metal", "Sprites/metal"), ("Brick", "Sprites/brick")]


def house_ui():
    ids = iter(range(4100, 4200))
    cells = []
    for i, (kind, sprite) in enumerate(NEED_SPRITES):
        fill_id, count_id = next(ids), next(ids)
        x = (i - 2) * 132
        cells.append({"name": kind + " Need", "layer": 5, "components": [
            rect((0.5, 0), (x, 96), (120, 150)),
            # Nearly opaque, so the block field's labels behind the camera never read through a card.
            {"type": "Image", "fields": {"color": [0.05, 0.08, 0.14, 0.88], "cornerRadius": 22, "raycastTarget": False}},
            {"type": "HouseNeedUIValues", "fields": {"needType": kind, "textMesh": {"ref": count_id},
                                                     "fill": {"ref": fill_id}}}],
            "children": [
                {"name": "Icon", "layer": 5, "components": [
                    rect((0.5, 0.5), (0, 22), (72, 72)),
                    {"type": "Image", "fields": {"sprite": sprite, "raycastTarget": False}}]},
                {"name": "Bar", "layer": 5, "components": [
                    rect((0.5, 0.5), (0, -26), (96, 14)),
                    {"type": "Image", "fields": {"color": [0, 0, 0, 0.45], "cornerRadius": 7, "raycastTarget": False}}]},
                {"name": "Fill", "layer": 5, "components": [
                    rect((0.5, 0.5), (0, -26), (94, 12)),
                    {"type": "Image", "id": fill_id, "fields": {"color": [0.45, 0.9, 0.4, 1], "type": "Filled",
                                                                "fillMethod": "Horizontal", "fillAmount": 0,
                                                                "cornerRadius": 6, "raycastTarget": False}}]},
                {"name": "Count", "layer": 5, "components": [
                    rect((0.5, 0.5), (0, -54), (110, 40)), dict(text("0", 32), id=count_id), OUTLINE]},
            ]})
    percent = {"name": "Percent", "layer": 5, "components": [rect((0.5, 1), (0, -300), (520, 70))], "children": [
        {"name": "Back", "layer": 5, "components": [
            rect((0.5, 0.5), (0, 0), (520, 56)),
            {"type": "Image", "fields": {"color": [0.05, 0.08, 0.14, 0.65], "cornerRadius": 28, "raycastTarget": False}}]},
        {"name": "Fill", "layer": 5, "components": [
            rect((0.5, 0.5), (0, 0), (506, 42)),
            {"type": "Image", "fields": {"color": [1, 0.74, 0.2, 1], "type": "Filled", "fillMethod": "Horizontal",
                                         "fillAmount": 0, "cornerRadius": 21, "raycastTarget": False}},
            {"type": "HouseBuildPercentFill"}]},
        {"name": "Text", "layer": 5, "components": [rect((0.5, 0.5), (0, 0), (500, 56)), text("%0", 40), OUTLINE,
                                                    {"type": "HouseBuildPercentText"}]},
        {"name": "Title", "layer": 5, "components": [rect((0.5, 0.5), (0, 62), (500, 50)),
                                                     text("HOLD TO BUILD", 36, (1, 0.95, 0.75, 1)), OUTLINE]},
    ]}
    content = {"name": "Content", "id": 4099, "layer": 5, "components": [rect((0.5, 0.5), (0, 0), (720, 1280))],
               "children": [percent] + cells}
    return {"name": "House", "layer": 5, "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                             "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}},
        {"type": "HouseBuildUI", "fields": {"content": {"ref": 4099}}}], "children": [content]}


def set_rect_y(obj, y):
    for comp in obj["components"]:
        if comp["type"] == "RectTransform":
            comp["fields"]["anchoredPosition"] = [comp["fields"]["anchoredPosition"][0], y]


def end_panels(canvas, house_choice):
    """What the level earned on both end panels and, on the lose panel, the materials the house ran
    short of; the lose panel's parts move up to make room for them."""
    def label(name, y, size, color, component):
        return {"name": name, "layer": 5, "components": [
            rect((0.5, 0.5), (0, y), (680, 90)), text("", size, color), OUTLINE, {"type": component}]}

    panels = {c["name"]: c for c in canvas["children"]}
    for name, y in (("Win", 75), ("Lose", 60)):
        p = panels[name]
        kids = [c for c in p["children"] if c["name"] not in ("Earned", "Reason")]
        kids.append(label("Earned", y, 32, (1, 0.95, 0.75, 1), "EarnedText"))
        if name == "Lose":
            kids.append(label("Reason", 160, 36, (1, 0.62, 0.5, 1), "LoseReasonText"))
        p["children"] = kids
    lose = {c["name"]: c for c in panels["Lose"]["children"]}
    for part, y in (("Title", 330), ("Finished", 240), ("Retry", -60), ("Skip", -200)):
        set_rect_y(lose[part], y)
    if house_choice:
        for comp in lose["Skip"]["components"]:
            if comp["type"] == "ButtonScript":
                for call in comp["fields"]["onClick"]:
                    call["method"] = "SkipLevelUsingHouseIndex"


def set_rect(obj, anchor=None, pos=None, size=None):
    for comp in obj["components"]:
        if comp["type"] == "RectTransform":
            f = comp["fields"]
            if anchor is not None:
                f["anchorMin"], f["anchorMax"] = list(anchor), list(anchor)
            if pos is not None:
                f["anchoredPosition"] = list(pos)
            if size is not None:
                f["sizeDelta"] = list(size)


def menu_layout(canvas):
    """The start camera shows the character standing in the lower middle of the screen, from about
    660 to 910 pixels down: the menu's texts and PLAY stay above it and SITE moves to its left,
    above the upgrade cards."""
    menu = {c["name"]: c for c in next(c for c in canvas["children"] if c["name"] == "Menu")["children"]}
    set_rect(menu["Title"], pos=(0, -262), size=(700, 110))
    set_rect(menu["Level"], pos=(0, -352))
    set_rect(menu["Notice"], pos=(0, -441))
    set_rect(menu["Play"], pos=(0, 90), size=(420, 120))
    set_rect(menu["Hint"], pos=(0, 8))
    set_rect(menu["Site"], anchor=(0, 0), pos=(150, 380), size=(240, 90))


def patch_canvas(scene, house_choice):
    """The house UI in the game panel; with house_choice, the end buttons go through the house's scene
    choice instead of reloading the same scene."""
    canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
    game = next(c for c in canvas["children"] if c["name"] == "Game")
    # Before the year display, as the run's script orders it when it rewrites the panel.
    kids = [c for c in game["children"] if c["name"] != "House"]
    at = next((i for i, c in enumerate(kids) if c["name"] == "Year"), len(kids))
    game["children"] = kids[:at] + [house_ui()] + kids[at:]
    end_panels(canvas, house_choice)
    menu_layout(canvas)
    if house_choice:
        for panel, button in (("Win", "Continue"), ("Lose", "Retry")):
            p = next(c for c in canvas["children"] if c["name"] == panel)
            b = next(c for c in p["children"] if c["name"] == button)
            for comp in b["components"]:
                if comp["type"] == "ButtonScript":
                    for call in comp["fields"]["onClick"]:
                        call["method"] = "LoadSceneUsingHouseIndex"


def level_scene(base, n):
    scene = copy.deepcopy(base)
    scene["name"] = "Level %d" % n
    scene["objects"] = [o for o in scene["objects"] if o["name"] != "Levels"]
    patch_canvas(scene, True)
    instance = {"template": "Levels/Level %d" % n, "name": "Level %d" % n}
    if n in ORDERED_LEVELS:
        instance["overrides"] = [{"path": "Run/Director", "type": "GameManager", "fields": {"orederedBuild": True}}]
    scene["objects"].append(instance)
    return scene


def main():
    out = Output()
    for name, m in MATERIALS.items():
        out.add(name + ".json", {"type": "Material", "fields": m})
    out.add("Templates/EndGame/Block.json", block_template())
    out.add("Templates/EndGame/EndGame.json", end_game_template())
    for name, make in HOUSES + LOOP_HOUSES:
        out.add("Templates/Houses/%s.json" % name, make())
    for n in range(1, LEVEL_COUNT + 1):
        path = "Levels/Level %d.json" % n
        with open(os.path.join(ASSETS, path)) as f:
            level = json.load(f)
        groups = level["template"]["children"]
        groups[:] = [g for g in groups if g.get("name") != "EndField"] + [end_field_group(level)]
        out.add(path, level)
    with open(os.path.join(ASSETS, "Scenes", "Level.json")) as f:
        base = json.load(f)
    # The template level system's scene: every level template, and the house UI.
    for o in base["objects"]:
        if o["name"] == "Levels":
            for c in o["components"]:
                if c["type"] == "LevelManager":
                    c["fields"]["levelCount"] = LEVEL_COUNT
    patch_canvas(base, False)
    out.add("Scenes/Level.json", base)
    for n in range(1, LEVEL_COUNT + 1):
        out.add("Scenes/Level %d.json" % n, level_scene(base, n))
    out.add("build.json", {"scenes": ["Scenes/Loading"] + ["Scenes/Level %d" % n for n in range(1, LEVEL_COUNT + 1)]})
    with open(os.path.join(ASSETS, "SettingsData.json")) as f:
        settings = json.load(f)
    settings["fields"]["levelSystem"] = "Scenes"
    out.add("SettingsData.json", settings)

    status = out.finish()
    if "--counts" in sys.argv:
        for name, make in HOUSES + LOOP_HOUSES:
            print(name, count_pieces(make()))
    return status


if __name__ == "__main__":
    sys.exit(main())
