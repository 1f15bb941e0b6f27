#!/usr/bin/env python3
"""Writes the end of the run's content: the block and its floating numbers, the end-game field
template with the house lists (one template, shared by every level), the houses built from
primitive pieces and their materials.

    python3 scripts/endgame/make_endgame.py            # rewrite everything it owns under assets/
    python3 scripts/endgame/make_endgame.py --check    # exit 1 when a written file would change

The houses: HOUSES lists the first pass in order, LOOP_HOUSES the loop. Each house's levelArray
names the level scenes it is built on (a loss moves on to the next one): the levels whose
description (levels/*.json) lists the house under "houses", in the places they give.
tests/content/content_test.py checks that every house can be built from what its levels hold.
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from content.builders import ASSETS, r4, rect  # noqa: E402
from content.levels import house_levels, load_all  # noqa: E402
from content.output import Output  # noqa: E402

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
LEVEL_ARRAYS = house_levels(load_all())


def levels_of(house):
    return LEVEL_ARRAYS.get(house, [])


HOUSES = [
    ("Cabin", lambda: build_house("Cabin", levels_of("Cabin"), 5.0, 4.4, 5, "Tree", "Tree", "Tree",
                                  roof_material="Materials/Houses/WoodDark", logs=True)),
    ("Cottage", lambda: build_house("Cottage", levels_of("Cottage"), 5.6, 4.8, 5, "Stone", "Tree", "Tree",
                                    roof_material="Materials/Houses/WoodDark", windows="Glass", chimney="Brick",
                                    logs=True)),
    ("Villa", lambda: build_house("Villa", levels_of("Villa"), 6.4, 5.2, 6, "Stone", "Brick", "Metal", windows="Glass",
                                  chimney="Brick", porch="Tree")),
]
LOOP_HOUSES = [
    ("Manor", lambda: build_house("Manor", levels_of("Manor"), 7.2, 5.8, 7, "Stone", "Brick", "Brick",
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


def main():
    unknown = sorted(set(LEVEL_ARRAYS) - {name for name, _ in HOUSES + LOOP_HOUSES})
    if unknown:
        raise SystemExit("make_endgame: the level descriptions name houses that are not built here: %s "
                         "(the houses are %s)" % (", ".join(unknown), ", ".join(n for n, _ in HOUSES + LOOP_HOUSES)))
    out = Output()
    for name, m in MATERIALS.items():
        out.add(name + ".json", {"type": "Material", "fields": m})
    out.add("Templates/EndGame/Block.json", block_template())
    out.add("Templates/EndGame/EndGame.json", end_game_template())
    for name, make in HOUSES + LOOP_HOUSES:
        out.add("Templates/Houses/%s.json" % name, make())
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
