#!/usr/bin/env python3
"""Writes the run's content: the player template, the road settings, the run's materials and
textures, and the hammer and material icons.

    python3 scripts/levels/make_levels.py            # rewrite everything it owns under assets/
    python3 scripts/levels/make_levels.py --check    # exit 1 when a written file would change

The levels themselves are described in levels/ and built by scripts/levels/build_levels.py. The
player is built from the character template (assets/Templates/Character.json): its hierarchy is
copied, and the run's components and the hammer generations are added to it.
"""
import copy
import json
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from content.builders import ASSETS, Ids, material, obj, ref, shape  # noqa: E402
from content.output import Output  # noqa: E402

GROUND_LAYER = 3
ROAD_WIDTH = 8.0
SIDE_LIMIT = 3.2
GAME_SPEED = 8.0
END_GAME_SPEED = 4.5
# ---- textures --------------------------------------------------------------------------------
def write_png(path, width, height, pixel):
    rows = b""
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            row.extend(pixel(x, y))
        rows += bytes(row)

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    return path, png


def textures():
    out = []

    def road(x, y):  # 64 x 64, repeated every 4 units: edge lines and two dashed lane lines
        u = x / 63.0
        if u < 0.035 or u > 0.965:
            return (245, 245, 240, 255)
        if (abs(u - 0.333) < 0.012 or abs(u - 0.667) < 0.012) and y < 32:
            return (235, 235, 230, 255)
        n = ((x * 37 + y * 91) % 17) - 8
        return (150 + n, 156 + n, 170 + n, 255)

    def endroad(x, y):  # warm tiles
        tile = ((x // 16) + (y // 16)) % 2
        edge = x % 16 == 0 or y % 16 == 0
        if edge:
            return (196, 120, 58, 255)
        return (244, 178, 84, 255) if tile else (236, 160, 70, 255)

    def band(x, y):  # rubber with bright chevrons that show the scrolling
        u, v = x / 31.0, y / 31.0
        if u < 0.08 or u > 0.92:
            return (70, 72, 80, 255)
        chevron = (v + abs(u - 0.5) * 0.8) % 1.0
        if chevron < 0.22:
            return (255, 206, 64, 255)
        return (52, 54, 62, 255)

    def checker(x, y):
        return (250, 250, 250, 255) if ((x // 8) + (y // 8)) % 2 == 0 else (30, 30, 36, 255)

    def stripes(x, y):
        return (235, 60, 55, 255) if ((x + y) // 8) % 2 == 0 else (250, 250, 245, 255)

    def arrows(x, y):  # boost pad: chevrons pointing along +v
        u, v = x / 31.0, y / 31.0
        c = (v - abs(u - 0.5) * 0.9) % 0.5
        return (240, 255, 255, 255) if c < 0.14 else (40, 200, 235, 255)

    def mud(x, y):
        n = ((x * 13 + y * 7) % 11) - 5
        spot = ((x - 10) ** 2 + (y - 20) ** 2) < 30 or ((x - 24) ** 2 + (y - 8) ** 2) < 20
        return (96 + n, 66 + n, 40 + n, 255) if not spot else (120, 86, 52, 255)

    out.append(write_png("Textures/Road.png", 64, 64, road))
    out.append(write_png("Textures/EndRoad.png", 64, 64, endroad))
    out.append(write_png("Textures/Band.png", 32, 32, band))
    out.append(write_png("Textures/Checker.png", 32, 32, checker))
    out.append(write_png("Textures/Stripes.png", 32, 32, stripes))
    out.append(write_png("Textures/Boost.png", 32, 32, arrows))
    out.append(write_png("Textures/Mud.png", 32, 32, mud))
    for year, head, ring in HAMMER_ICONS:
        out.append(write_png("Sprites/Hammer%d.png" % year, 64, 64, hammer_icon(head, ring)))
    for name, shape in MATERIAL_ICONS.items():
        out.append(write_png("Sprites/%s.png" % name, 64, 64, smooth(shape)))
    return out


# ---- material icons: what each counter counts, drawn as the thing itself ---------------------
def smooth(shape):
    """4 x 4 samples a pixel of a shape (a function of a point in the 64 x 64 square giving a colour
    or None), so the edges are soft; the same pixels on every run."""
    def pixel(x, y):
        acc, n = [0.0, 0.0, 0.0, 0.0], 16
        for j in range(4):
            for i in range(4):
                c = shape(x + (i + 0.5) / 4, y + (j + 0.5) / 4)
                if c:
                    a = c[3] / 255.0
                    acc[0] += c[0] * a
                    acc[1] += c[1] * a
                    acc[2] += c[2] * a
                    acc[3] += a
        if acc[3] == 0:
            return (0, 0, 0, 0)
        return (round(acc[0] / acc[3]), round(acc[1] / acc[3]), round(acc[2] / acc[3]), round(255 * acc[3] / n))
    return pixel


def inside_polygon(px, py, points):
    inside = False
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        if (y0 > py) != (y1 > py) and px < x0 + (py - y0) * (x1 - x0) / (y1 - y0):
            inside = not inside
    return inside


def polygon_distance(px, py, points):
    """Distance from a point to the outline of a polygon."""
    best = 1e9
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(px - x0 - t * dx, py - y0 - t * dy))
    return best


STONE = [(8, 40), (15, 24), (30, 14), (47, 17), (57, 31), (54, 47), (39, 54), (19, 52)]
STONE_TOP = [(15, 24), (30, 14), (47, 17), (41, 30), (23, 33)]
STONE_SIDE = [(47, 17), (57, 31), (54, 47), (41, 30)]


def stone_icon(x, y):
    # A faceted rock lit from the top left: a light top, a shaded right side, a dark outline.
    if not inside_polygon(x, y, STONE):
        return None
    if polygon_distance(x, y, STONE) < 2.8:
        return (58, 60, 68, 255)
    if inside_polygon(x, y, STONE_TOP):
        return (200, 202, 210, 255)
    if inside_polygon(x, y, STONE_SIDE):
        return (112, 114, 124, 255)
    return (152, 154, 162, 255)


def glass_icon(x, y):
    # A window pane: a blue frame with a cross bar, four panes and a shine across them.
    if not (6 <= x <= 58 and 6 <= y <= 58):
        return None
    if x < 11 or x > 53 or y < 11 or y > 53 or abs(x - 32) < 2.5 or abs(y - 32) < 2.5:
        return (52, 118, 170, 255)
    if 4 < (x + y) - 40 < 10 or 4 < (x + y) - 62 < 7:
        return (240, 252, 255, 255)
    return (150, 218, 244, 255)


INGOT_FRONT = [(6, 50), (58, 50), (50, 30), (14, 30)]
INGOT_TOP = [(14, 30), (50, 30), (44, 20), (20, 20)]


def metal_icon(x, y):
    # An ingot seen from the front and above: a trapezoid face under a lighter top.
    for points, fill in ((INGOT_TOP, (214, 224, 236)), (INGOT_FRONT, (160, 172, 190))):
        if inside_polygon(x, y, points):
            if polygon_distance(x, y, points) < 2.6:
                return (70, 80, 98, 255)
            if points is INGOT_FRONT and abs(y - 36) < 1.6 and 18 < x < 46:
                return (226, 234, 244, 255)
            return fill + (255,)
    return None


def brick_icon(x, y):
    # A brick in three-quarter view: the long face with its shadowed underside, the top face above.
    front = [(6, 30), (48, 30), (48, 52), (6, 52)]
    top = [(6, 30), (48, 30), (58, 20), (16, 20)]
    side = [(48, 30), (58, 20), (58, 42), (48, 52)]
    for points, fill in ((top, (232, 128, 96)), (side, (160, 66, 46)), (front, (204, 92, 64))):
        if inside_polygon(x, y, points):
            if polygon_distance(x, y, points) < 2.2:
                return (108, 40, 28, 255)
            if points is top and math.hypot((x - 24) * 0.7, (y - 25) * 1.4) < 3.2:
                return (150, 60, 42, 255)
            if points is top and math.hypot((x - 38) * 0.7, (y - 25) * 1.4) < 3.2:
                return (150, 60, 42, 255)
            return fill + (255,)
    return None


BUCKET = [(12, 24), (52, 24), (47, 58), (17, 58)]


def paint_icon(x, y):
    # A paint bucket: a metal pail with a handle, full of pink paint running over the rim.
    if 22 < math.hypot(x - 32, (y - 24) * 1.15) < 25.5 and y < 24:
        return (70, 80, 98, 255)  # the handle
    paint = math.hypot((x - 32) / 20.0, (y - 24) / 5.0) < 1
    drip = (abs(x - 20) < 3 and 24 <= y < 38) or (abs(x - 41) < 3 and 24 <= y < 33) or \
        math.hypot(x - 20, y - 38) < 3 or math.hypot(x - 41, y - 33) < 3
    if paint or (drip and inside_polygon(x, y, BUCKET)):
        return (236, 92, 140, 255)
    if inside_polygon(x, y, BUCKET):
        if polygon_distance(x, y, BUCKET) < 2.4:
            return (70, 80, 98, 255)
        if abs(y - 44) < 1.4:
            return (120, 132, 150, 255)
        return (184, 196, 212, 255) if x < 36 else (160, 172, 190, 255)
    if math.hypot((x - 32) / 22.0, (y - 24) / 6.5) < 1:
        return (70, 80, 98, 255)  # the rim round the paint
    return None


MATERIAL_ICONS = {"stone": stone_icon, "glass": glass_icon, "metal": metal_icon, "brick": brick_icon,
                  "paint": paint_icon}


# Icon colours of the hammer generations: head and ring.
HAMMER_ICONS = [(1950, (200, 146, 84), (255, 214, 120)), (1980, (190, 200, 214), (150, 210, 255)),
                (2010, (255, 200, 56), (255, 150, 60))]


def hammer_icon(head, ring):
    def pixel(x, y):
        dx, dy = x - 31.5, y - 31.5
        r = math.hypot(dx, dy)
        if r > 31:
            return (0, 0, 0, 0)
        if r > 27:
            return ring + (255,)
        # A hammer tilted by 45 degrees: handle along one diagonal, head across its top end.
        u = (dx + dy) / math.sqrt(2)  # along the handle (screen rows grow downwards)
        v = (dx - dy) / math.sqrt(2)
        if -20 < u < 14 and abs(v) < 3.2:
            return (150, 96, 52, 255) if u < 8 else (60, 60, 70, 255)
        if -24 < u < -12 and abs(v) < 12:
            return head + (255,)
        return (34, 44, 66, 235)
    return pixel


# ---- materials -------------------------------------------------------------------------------
MATERIALS = {
    "Materials/Run/Road": material((1, 1, 1), "Textures/Road", (1, 0.25)),
    "Materials/Run/EndRoad": material((1, 1, 1), "Textures/EndRoad", (2, 0.5)),
    "Materials/Run/Band": material((1, 1, 1), "Textures/Band", (1, 0.5)),
    "Materials/Run/BandFrame": material((0.55, 0.6, 0.68)),
    "Materials/Run/Roller": material((0.3, 0.32, 0.36)),
    "Materials/Run/Grass": material((0.47, 0.78, 0.36)),
    "Materials/Run/GrassDark": material((0.36, 0.66, 0.3)),
    "Materials/Run/Water": material((0.3, 0.64, 0.92), emission=(0.04, 0.1, 0.16)),
    "Materials/Run/Trunk": material((0.52, 0.34, 0.2)),
    "Materials/Run/Leaves": material((0.3, 0.7, 0.3)),
    "Materials/Run/LeavesLight": material((0.5, 0.82, 0.34)),
    "Materials/Run/Rock": material((0.62, 0.63, 0.66)),
    "Materials/Run/Flower": material((1, 0.5, 0.66), emission=(0.15, 0.05, 0.08)),
    "Materials/Run/FlowerYellow": material((1, 0.86, 0.3), emission=(0.15, 0.12, 0.02)),
    "Materials/Run/Fence": material((0.96, 0.94, 0.88)),
    "Materials/Run/Checker": material((1, 1, 1), "Textures/Checker", (4, 1)),
    "Materials/Run/Banner": material((0.98, 0.3, 0.35), emission=(0.12, 0.02, 0.03)),
    "Materials/Run/Post": material((0.95, 0.95, 0.97)),
    "Materials/Run/Stripes": material((1, 1, 1), "Textures/Stripes", (3, 1)),
    "Materials/Run/Pad": material((1, 0.56, 0.2)),
    "Materials/Run/Steel": material((0.72, 0.75, 0.8)),
    "Materials/Run/Spike": material((0.86, 0.88, 0.92)),
    "Materials/Run/Danger": material((0.95, 0.2, 0.24), emission=(0.2, 0.02, 0.02)),
    "Materials/Run/Boost": material((1, 1, 1), "Textures/Boost", (1, 1.5), emission=(0.05, 0.2, 0.25)),
    "Materials/Run/Mud": material((1, 1, 1), "Textures/Mud", (1, 1)),
    "Materials/Run/Trail": material((1, 1, 1, 0.8), lit=False, blend="Additive"),
    # hammer generations: wood mallet, steel hammer, gold sledge
    "Materials/Hammers/Handle": material((0.62, 0.42, 0.24)),
    "Materials/Hammers/Grip": material((0.2, 0.2, 0.24)),
    "Materials/Hammers/Mallet": material((0.78, 0.56, 0.32)),
    "Materials/Hammers/Steel": material((0.74, 0.78, 0.84), emission=(0.04, 0.04, 0.05)),
    "Materials/Hammers/Gold": material((1, 0.78, 0.22), emission=(0.2, 0.14, 0.02)),
    "Materials/Hammers/Red": material((0.9, 0.22, 0.2)),
}


# ---- the road settings asset -----------------------------------------------------------------
def road_settings():
    return {
        "type": "RoadDataSettings",
        "fields": {
            "roadDatas": [
                {"type": "Game", "width": ROAD_WIDTH, "thickness": 1, "material": "Materials/Run/Road", "additions": []},
                {"type": "EndGame", "width": ROAD_WIDTH, "thickness": 1, "material": "Materials/Run/EndRoad",
                 "additions": []},
            ]
        },
    }


# ---- the player ------------------------------------------------------------------------------
HAMMERS = [
    # year, base power, fire rate, range, pool, head material, head size, trail colour, icon
    (1950, 0, 0.2, 0, 4, "Materials/Hammers/Mallet", (0.46, 0.3, 0.3), (1, 0.8, 0.5, 0.9), "Sprites/Hammer1950"),
    (1980, 10, 0.5, 3, 5, "Materials/Hammers/Steel", (0.52, 0.26, 0.26), (0.6, 0.85, 1, 0.9), "Sprites/Hammer1980"),
    (2010, 25, 0.8, 6, 6, "Materials/Hammers/Gold", (0.62, 0.34, 0.34), (1, 0.85, 0.3, 0.9), "Sprites/Hammer2010"),
]


def hammer(ids, year, power, rate, rng, pool, head_mat, head, trail, icon):
    hid = ids()
    handle_len = 0.8
    model = obj("Model", children=[
        shape("Handle", "Cylinder", "Materials/Hammers/Handle", (0, 0, 0), (0.09, handle_len / 2, 0.09)),
        shape("Grip", "Cylinder", "Materials/Hammers/Grip", (0, -0.26, 0), (0.11, 0.13, 0.11)),
        shape("Head", "Cube", head_mat, (0, handle_len / 2, 0), head),
        shape("Band", "Cube", "Materials/Hammers/Red", (0, handle_len / 2, 0),
              (head[0] * 0.3, head[1] * 1.06, head[2] * 1.06)),
    ])
    trail_fx = obj("Trail", (0, handle_len / 2, 0), components=[{
        "type": "ParticleSystem",
        "fields": {
            "duration": 1, "loop": True, "playOnAwake": False,
            "startLifetime": {"min": 0.22, "max": 0.3}, "startSpeed": {"min": 0, "max": 0.2},
            "startSize": {"min": 0.3, "max": 0.42}, "startColor": list(trail),
            "simulationSpace": "World", "rateOverTime": 160, "shape": "Point", "maxParticles": 96,
            "sizeOverLifetime": [[0, 1, 0, 0], [1, 0, 0, 0]],
            "material": "Materials/Run/Trail",
        },
    }])
    holder = obj("Throwable", (0, -0.05, 0.1), (75, 0, 0), components=[
        {"type": "HammerHolder"},
        {"type": "ObjectMover", "fields": {"_speed": 26}},
        {"type": "DistanceChecker"},
        {"type": "TransformChanger",
         "fields": {"changeScale": True, "scale": [1.35, 1.35, 1.35], "speed": 5}},
        {"type": "ObjectRotator", "fields": {"axis": [1, 0, 0], "speed": 900}},
        {"type": "BoxCollider", "enabled": False,
         "fields": {"isTrigger": True, "size": [0.7, 1.1, 0.7], "center": [0, 0.2, 0]}},
        # Swept: at 26 units a second a throwable crosses half a unit a step and would miss thin targets.
        {"type": "Rigidbody",
         "fields": {"isKinematic": True, "useGravity": False, "collisionDetectionMode": "Continuous"}},
    ], children=[model, trail_fx])
    h = obj("Hammer %d" % year, components=[{
        "type": "Hammer",
        "fields": {"baseYear": year, "basePower": power, "baseFireRate": rate, "baseRange": rng,
                   "poolCount": pool, "icon": icon},
    }], children=[holder], id=hid)
    return hid, h


def player():
    with open(os.path.join(ASSETS, "Templates", "Character.json")) as f:
        character = json.load(f)["template"]
    root = copy.deepcopy(character)
    ids = Ids(900)
    model = next(c for c in root["children"] if c["name"] == "Model")
    model["id"] = 901
    model.setdefault("components", []).append({"type": "AnimationEventHandler"})
    anim = next(c for c in model["components"] if c["type"] == "Animator")
    anim["id"] = 902
    ids.next = 910

    def find(node, name):
        if node.get("name") == name:
            return node
        for c in node.get("children", []):
            r = find(c, name)
            if r:
                return r
        return None

    # The ragdoll of the character's limbs, kinematic while the run animates them; the throwables
    # added below have bodies of their own and stay out of its list.
    limbs = []

    def collect(node):
        for c in node.get("components", []):
            if c["type"] == "Rigidbody":
                if "id" not in c:  # the template's own ids (its joints refer to them) are kept
                    c["id"] = ids()
                limbs.append(ref(c["id"]))
        for k in node.get("children", []):
            collect(k)

    collect(model)
    if limbs:
        model["components"].append({"type": "RagdollHandler",
                                    "fields": {"disableOnStart": True, "getChilds": False, "rigidbodies": limbs}})
    hand = find(model, "Hand")
    hammer_ids = []
    for entry in HAMMERS:
        hid, h = hammer(ids, *entry)
        hammer_ids.append(hid)
        hand.setdefault("children", []).append(h)
    root["name"] = "Player"
    root["tag"] = "Player"
    root.setdefault("components", [])
    root["components"] += [
        {"type": "PlayerManager",
         "fields": {"GameSpeed": GAME_SPEED, "EndGameSpeed": END_GAME_SPEED, "GateCollectThreshold": 0.5}},
        # The drag measure runs first, so a drag moves the character in the frame it happens.
        {"type": "DeltaScript"},
        {"type": "SlideMovement",
         "fields": {"forwardSpeed": GAME_SPEED, "sensitivity": 1.25, "acceleration": 1.5,
                    "sideLimits": [-SIDE_LIMIT, SIDE_LIMIT], "forward": False, "slide": False,
                    "lookRotation": True, "lookTransform": ref(901), "lookSpeed": 8}},
        {"type": "AnimatorHandler", "fields": {"animator": ref(902)}},
        {"type": "PlayerTriggers"},
        # Unbroken towers and trees stop the character or turn it aside; it never runs into them.
        {"type": "SolidBlocker", "fields": {"solidLayers": 1 << 10, "sideStepSpeed": 8}},
        {"type": "CapsuleCollider", "fields": {"isTrigger": True, "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}},
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
    ]
    root.setdefault("children", []).append(obj("Hammers", (0, 2.6, 0), components=[{
        "type": "HammerManager",
        "fields": {"hammers": [ref(i) for i in hammer_ids], "year": 1950, "yearMultiplier": 5,
                   "powerMultiplier": 1, "fireRateMultiplier": 1, "rangeMultiplier": 1},
    }]))
    root["children"].append(shape("Shadow", "Cylinder", "Materials/Hammers/Grip", (0, 0.01, 0), (0.7, 0.005, 0.7),
                                  shadows=False))
    return {"template": root}


def year_label():
    return {"template": obj("YearLabel", components=[{"type": "DamageTextScript"}], children=[
        obj("Label", scale=(0.012, 0.012, 0.012), layer=5, components=[
            {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
                                                "anchoredPosition": [0, 0], "sizeDelta": [300, 120]}},
            {"type": "Canvas", "fields": {"renderMode": "WorldSpace"}},
        ], children=[obj("Text", layer=5, components=[
            {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
                                                "anchoredPosition": [0, 0], "sizeDelta": [300, 120]}},
            {"type": "Text", "fields": {"text": "+1", "fontSize": 110, "fontStyle": "Bold", "alignment": "MiddleCenter",
                                        "horizontalOverflow": "Overflow", "verticalOverflow": "Overflow",
                                        "color": [1, 1, 1, 1]}},
            {"type": "Outline", "fields": {"effectColor": [0, 0, 0, 0.6], "effectDistance": [4, -4]}},
        ])]),
    ])}


# ---- writing -------------------------------------------------------------------------------------
def main():
    out = Output()
    for path, data in textures():
        out.add(path, data)
    for name, m in MATERIALS.items():
        out.add(name + ".json", m)
    out.add("Settings/RoadDataSettings.json", road_settings())
    out.add("Templates/Player.json", player())
    out.add("Templates/Run/YearLabel.json", year_label())
    return out.finish()


if __name__ == "__main__":
    sys.exit(main())
