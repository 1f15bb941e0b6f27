#!/usr/bin/env python3
"""Writes the run's content: the player template, the road settings, the level templates and their
materials and textures, and the run's parts of the level scene.

    python3 scripts/levels/make_levels.py            # rewrite everything it owns under assets/
    python3 scripts/levels/make_levels.py --check    # exit 1 when a written file would change

Each level template has one top-level group per concern, so that other content can be added to a
level without touching these groups: "Run" (director, road checks, player, cameras), "Road" (the
sections, band and finish), "Scenery", "SpeedZones", "Obstacles", and the empty groups "Gates",
"Sources" and "EndField" that this script leaves as they are in an existing file.

Levels are described by LEVELS below: the section list and where the speed zones and obstacles
stand. The player is built from the character template (assets/Templates/Character.json): its
hierarchy is copied, and the run's components and the hammer generations are added to it.
"""
import copy
import json
import math
import os
import random
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from content.builders import ASSETS, Ids, material, obj, rect, ref, shape  # noqa: E402
from content.output import Output  # noqa: E402

GROUND_LAYER = 3
ROAD_WIDTH = 8.0
SIDE_LIMIT = 3.2
GAME_SPEED = 8.0
END_GAME_SPEED = 4.5
# Groups other content owns: kept from an existing level file.
FOREIGN_GROUPS = ["Gates", "Sources", "EndField"]

# ---- the levels ------------------------------------------------------------------------------
# roads: section kinds and lengths from z = 0. zones: (z, length, x, width, speed). knock: (z, x)
# of a knock-back barrier. damage: (z, x, damage) of a spiked roller. The first level is a tutorial:
# everything stands in the middle, where a run without steering goes.
LEVELS = [
    {
        "roads": [("Game", 20), ("Game", 20), ("Game", 20), ("Game", 20), ("EndGame", 24)],
        "zones": [(12, 6, 0, 3.2, 12.0), (66, 6, 0, 3.2, 5.0)],
        "knock": [(32, 0)],
        "damage": [(50, 0, 1)],
        "seed": 11,
    },
    {
        "roads": [("Game", 25), ("Game", 25), ("Game", 25), ("Game", 25), ("EndGame", 24)],
        "zones": [(14, 6, -1.8, 2.6, 12.0), (70, 6, 1.8, 2.6, 5.0)],
        "knock": [(28, 0), (58, -1.8), (84, 1.8)],
        "damage": [(42, 1.6, 1), (72, -1.6, 2)],
        "seed": 22,
    },
    {
        "roads": [("Game", 30), ("Game", 30), ("Game", 30), ("Game", 30), ("EndGame", 26)],
        "zones": [(10, 6, 1.8, 2.6, 12.0), (52, 6, -1.8, 2.6, 12.0), (96, 6, 0, 3.2, 5.0)],
        "knock": [(24, -1.8), (40, 1.8), (66, 0), (88, -1.8), (108, 1.8)],
        "damage": [(32, 0, 1), (58, 1.8, 2), (78, -1.8, 2), (100, 0, 1)],
        "seed": 33,
    },
    {
        "roads": [("Game", 25), ("Game", 25), ("Game", 25), ("Game", 25), ("EndGame", 24)],
        "zones": [(12, 6, 1.8, 2.6, 12.0), (64, 6, -1.8, 2.6, 12.0), (86, 6, 0, 3.2, 5.0)],
        "knock": [(26, -1.8), (46, 0), (74, 1.8)],
        "damage": [(36, 1.8, 1), (58, -1.8, 2), (80, 0, 1)],
        "seed": 44,
    },
    {
        "roads": [("Game", 28), ("Game", 28), ("Game", 28), ("Game", 28), ("EndGame", 26)],
        "zones": [(10, 6, 0, 3.2, 12.0), (48, 6, 1.8, 2.6, 12.0), (90, 6, -1.8, 2.6, 5.0)],
        "knock": [(22, 1.8), (38, -1.8), (60, 0), (82, 1.8), (100, -1.8)],
        "damage": [(30, -1.8, 1), (54, 1.8, 2), (72, 0, 2), (94, 1.8, 1)],
        "seed": 55,
    },
]


# ---- small builders --------------------------------------------------------------------------
def trigger(size, center=(0, 0, 0)):
    return {"type": "BoxCollider", "fields": {"isTrigger": True, "size": list(size), "center": list(center)}}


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
    return out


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


# ---- level parts -----------------------------------------------------------------------------
def road_group(level, ids):
    roads = [{"type": t, "length": l} for t, l in level["roads"]]
    total = sum(l for _, l in level["roads"])
    band = obj("Band", components=[{
        "type": "BandGenerator",
        "fields": {"width": 1.4, "thickness": 0.25, "material": "Materials/Run/Band", "offset": [5.3, 0.45, 0],
                   "bandSpeed": 3},
    }], children=[
        obj("BandSurface", components=[{"type": "Band"}, {"type": "MeshFilter"},
                                       {"type": "MeshRenderer", "fields": {"materials": ["Materials/Run/Band"]}}]),
        shape("RailLeft", "Cube", "Materials/Run/BandFrame", (4.52, 0.42, total / 2), (0.16, 0.28, total)),
        shape("RailRight", "Cube", "Materials/Run/BandFrame", (6.08, 0.42, total / 2), (0.16, 0.28, total)),
    ] + [shape("Leg", "Cube", "Materials/Run/Roller", (5.3, 0.1, z), (1.7, 0.2, 0.3))
         for z in range(2, int(total), 6)])
    road = obj("Road", components=[{
        "type": "RoadGenerator",
        "id": 201,
        "fields": {"roads": roads, "settings": "Settings/RoadDataSettings", "makeTerrainsStatic": True,
                   "startBuffer": 0, "endBuffer": 0},
    }], children=[band])
    return road, total


def finish_group(total):
    z = total - 2.5
    arch = [
        shape("PostLeft", "Cylinder", "Materials/Run/Post", (-4.2, 1.8, 0), (0.3, 1.8, 0.3)),
        shape("PostRight", "Cylinder", "Materials/Run/Post", (4.2, 1.8, 0), (0.3, 1.8, 0.3)),
        shape("Banner", "Cube", "Materials/Run/Banner", (0, 3.7, 0), (8.8, 0.7, 0.25)),
        shape("BannerStripe", "Cube", "Materials/Run/Checker", (0, 3.7, -0.14), (8.4, 0.32, 0.05)),
        shape("Line", "Cube", "Materials/Run/Checker", (0, 0.015, 0), (8, 0.03, 1.2), shadows=False),
    ]
    return obj("Finish", (0, 0, z), tag="Finish", components=[trigger((8, 3, 1), (0, 1.5, 0))], children=arch)


def tree(name, pos, rnd):
    s = rnd.uniform(0.8, 1.3)
    leaves = "Materials/Run/Leaves" if rnd.random() < 0.6 else "Materials/Run/LeavesLight"
    return obj(name, pos, (0, rnd.uniform(0, 360), 0), (s, s, s), children=[
        shape("Trunk", "Cylinder", "Materials/Run/Trunk", (0, 0.8, 0), (0.32, 0.8, 0.32)),
        shape("Crown", "Sphere", leaves, (0, 2.1, 0), (1.7, 1.6, 1.7)),
        shape("Top", "Sphere", leaves, (0.15, 2.9, 0.1), (1.1, 1.0, 1.1)),
    ])


def scenery_group(level, total):
    rnd = random.Random(level["seed"])
    kids = [
        shape("GrassLeft", "Cube", "Materials/Run/Grass", (-24, -0.06, total / 2), (40, 0.1, total + 80)),
        shape("GrassRight", "Cube", "Materials/Run/Grass", (25.1, -0.06, total / 2), (42, 0.1, total + 80)),
        shape("GrassStart", "Cube", "Materials/Run/GrassDark", (0, -0.08, -20), (ROAD_WIDTH + 0.2, 0.1, 40)),
        shape("GrassEnd", "Cube", "Materials/Run/GrassDark", (0, -0.08, total + 20), (ROAD_WIDTH + 0.4, 0.1, 40)),
        shape("RiverLeft", "Cube", "Materials/Run/Water", (-15, -0.03, total / 2), (4, 0.1, total + 80),
              shadows=False),
        shape("KerbLeft", "Cube", "Materials/Run/Fence", (-4.1, 0.06, total / 2), (0.2, 0.12, total)),
        shape("KerbRight", "Cube", "Materials/Run/Fence", (4.1, 0.06, total / 2), (0.2, 0.12, total)),
    ]
    z = -6.0
    n = 0
    while z < total + 14:
        for side in (-1, 1):
            x = side * rnd.uniform(7.5, 11.5) + (1.2 if side > 0 else 0)
            kids.append(tree("Tree", (x, 0, z + rnd.uniform(-1.5, 1.5)), rnd))
            n += 1
        if rnd.random() < 0.7:
            x = -rnd.uniform(5.0, 6.2)
            s = rnd.uniform(0.4, 0.8)
            kids.append(shape("Rock", "Sphere", "Materials/Run/Rock", (x, 0.15, z + 2), (s * 1.4, s, s * 1.1),
                              (0, rnd.uniform(0, 90), 0)))
        if rnd.random() < 0.8:
            x = -rnd.uniform(4.8, 6.5)
            f = "Materials/Run/Flower" if rnd.random() < 0.5 else "Materials/Run/FlowerYellow"
            kids.append(shape("Flower", "Sphere", f, (x, 0.18, z + 3.5), (0.32, 0.32, 0.32)))
        z += rnd.uniform(5.0, 7.0)
    # Fence posts along the left verge.
    for i in range(int((total + 20) / 3)):
        kids.append(shape("FencePost", "Cube", "Materials/Run/Fence", (-4.9, 0.45, -8 + i * 3), (0.14, 0.9, 0.14)))
    kids.append(shape("FenceRail", "Cube", "Materials/Run/Fence", (-4.9, 0.7, total / 2), (0.08, 0.1, total + 20)))
    return obj("Scenery", children=kids)


def speed_zones_group(level):
    kids = []
    for z, length, x, width, speed in level["zones"]:
        boost = speed > GAME_SPEED
        kids.append(obj("Boost" if boost else "Mud", (x, 0, z + length / 2), components=[
            {"type": "SpeedOverride", "fields": {"speed": speed}},
            trigger((width, 2, length), (0, 1, 0)),
        ], children=[
            shape("Pad", "Cube", "Materials/Run/Boost" if boost else "Materials/Run/Mud", (0, 0.02, 0),
                  (width, 0.04, length), shadows=False),
        ]))
    return obj("SpeedZones", children=kids)


def obstacles_group(level):
    kids = []
    for i, (z, x) in enumerate(level["knock"]):
        kids.append(obj("Bumper", (x, 0, z), components=[
            {"type": "CurveMover"},
            {"type": "ForceBackOnTouch",
             "fields": {"flyDistance": 4, "flyHeight": 1.6, "flySpeed": 1.4, "workOnce": True}},
            trigger((2.6, 2, 0.8), (0, 1, 0)),
        ], children=[
            shape("Wall", "Cube", "Materials/Run/Stripes", (0, 0.7, 0), (2.6, 0.9, 0.5)),
            shape("PadLeft", "Cylinder", "Materials/Run/Pad", (-1.25, 0.7, -0.05), (0.5, 0.5, 0.5), (90, 0, 0)),
            shape("PadRight", "Cylinder", "Materials/Run/Pad", (1.25, 0.7, -0.05), (0.5, 0.5, 0.5), (90, 0, 0)),
            shape("FootLeft", "Cube", "Materials/Run/Steel", (-1.0, 0.12, 0), (0.3, 0.24, 0.9)),
            shape("FootRight", "Cube", "Materials/Run/Steel", (1.0, 0.12, 0), (0.3, 0.24, 0.9)),
        ]))
    for z, x, damage in level["damage"]:
        spikes = []
        for k in range(8):
            a = k * 45.0
            spikes.append(shape("Spike", "Cylinder", "Materials/Run/Spike",
                                (0.0, 0.45 * math.cos(math.radians(a)), 0.45 * math.sin(math.radians(a))),
                                (0.1, 0.28, 0.1), (a, 0, 0)))
            spikes.append(shape("Spike", "Cylinder", "Materials/Run/Spike",
                                (0.6, 0.45 * math.cos(math.radians(a + 22)), 0.45 * math.sin(math.radians(a + 22))),
                                (0.1, 0.28, 0.1), (a + 22, 0, 0)))
            spikes.append(shape("Spike", "Cylinder", "Materials/Run/Spike",
                                (-0.6, 0.45 * math.cos(math.radians(a + 11)), 0.45 * math.sin(math.radians(a + 11))),
                                (0.1, 0.28, 0.1), (a + 11, 0, 0)))
        roller = obj("Roller", (0, 0.75, 0), components=[
            {"type": "ObjectRotator", "fields": {"runOnEnable": True, "axis": [1, 0, 0], "speed": -220}},
        ], children=[shape("Drum", "Cylinder", "Materials/Run/Danger", (0, 0, 0), (0.7, 0.9, 0.7), (0, 0, 90))]
                     + spikes)
        kids.append(obj("Spikes", (x, 0, z), components=[
            {"type": "DamageOnTouch", "fields": {"damage": damage, "workOnce": True}},
            trigger((2.2, 1.6, 1.0), (0, 0.8, 0)),
        ], children=[
            roller,
            shape("StandLeft", "Cube", "Materials/Run/Steel", (-1.15, 0.4, 0), (0.16, 0.8, 0.3)),
            shape("StandRight", "Cube", "Materials/Run/Steel", (1.15, 0.4, 0), (0.16, 0.8, 0.3)),
        ]))
    return obj("Obstacles", children=kids)


def phase_camera(name, kind, offset, rotation, fov_scale=True, shake=False, smoothing=0):
    comps = [
        {"type": "VirtualCamera", "fields": {"fieldOfView": 60}},
        {"type": "VirtualCameraHolder", "fields": {"cameraType": kind}},
        {"type": "RigFollow", "fields": {"target": ref(300), "offset": list(offset), "followX": 0.45,
                                         "smoothing": smoothing}},
    ]
    if fov_scale:
        comps.append({"type": "FOVScaler", "fields": {"isVirtualCamera": True}})
    if shake:
        comps.append({"type": "CameraShakeRig"})
    return obj(name, offset, rotation, components=comps, active=(kind == "Start"))


def run_group(level, total):
    cams = obj("Cameras", components=[{"type": "VirtualCameraManager", "fields": {"startType": "Start"}}], children=[
        phase_camera("StartCamera", "Start", (0, 5.5, -7), (26, 0, 0)),
        phase_camera("GameCamera", "Game", (0, 13.5, -6.5), (60, 0, 0), shake=True),
        phase_camera("EndGameCamera", "EndGame", (0, 15, -8), (60, 0, 0), smoothing=2.5),
        phase_camera("WinCamera", "Win", (0, 6, -7), (28, 0, 0), smoothing=2),
        phase_camera("LoseCamera", "Lose", (0, 9, -8), (45, 0, 0), smoothing=2),
    ])
    director = obj("Director", components=[
        {"type": "GameManager", "fields": {"winDelay": 1.5, "loseDelay": 1.5}},
        {"type": "RoadChecker", "id": 210,
         "fields": {"currentRoad": "Game", "roadGenerator": ref(201), "target": ref(300), "offset": [0, 0, 0]}},
        {"type": "RoadHandler", "fields": {"roadChecker": ref(210)}},
    ])
    junks = obj("Junks", components=[{"type": "Junks"}])
    # The level's one DamageIndicator: the year changes (damage, year gates) in green and red above
    # the player, and the block field's damage numbers in white.
    feedback = obj("YearTexts", components=[{
        "type": "DamageIndicator",
        "fields": {"count": 16, "prefText": "Templates/Run/YearLabel", "speed": 1.1, "spread": 0.3,
                   "moveCurve": [[0, 0, 0, 0], [1, 150, 0, 0]],
                   "scaleCurve": [[0, 0, 0, 0], [0.15, 1.35, 0, 0], [0.35, 1, 0, 0], [0.8, 1, 0, 0], [1, 0, 0, 0]],
                   "colors": [{"colorType": "Green", "color": [0.45, 1, 0.4, 1]},
                              {"colorType": "Red", "color": [1, 0.32, 0.3, 1]},
                              {"colorType": "White", "color": [1, 1, 1, 1]}]},
    }])
    player_obj = {"template": "Templates/Player", "name": "Player", "position": [0, 0, 2], "id": 300}
    return obj("Run", children=[director, player_obj, cams, junks, feedback])


def level_template(n, level, existing):
    ids = Ids()
    road, total = road_group(level, ids)
    groups = [run_group(level, total), road, finish_group(total), scenery_group(level, total),
              speed_zones_group(level), obstacles_group(level)]
    kept = {}
    if existing:
        for c in existing.get("template", {}).get("children", []):
            if c.get("name") in FOREIGN_GROUPS:
                kept[c["name"]] = c
    for g in FOREIGN_GROUPS:
        groups.append(kept.get(g, obj(g)))
    return {"template": {"name": "Level %d" % n, "children": groups}}


# ---- the level scene's run parts ---------------------------------------------------------------
def patch_level_scene(scene):
    objs = scene["objects"]
    cam = next(o for o in objs if o["name"] == "Main Camera")
    comps = [c for c in cam.get("components", []) if c["type"] == "Camera"]
    comps[0].setdefault("fields", {})["farClipPlane"] = 400
    comps += [
        {"type": "CameraBrain", "fields": {"defaultBlend": {"style": "EaseInOut", "time": 0.9}}},
        {"type": "MainCamera"},
        {"type": "FOVScaler"},
    ]
    cam["components"] = comps
    canvas = next(o for o in objs if o["name"] == "Canvas")
    game = next(c for c in canvas["children"] if c["name"] == "Game")
    game["children"] = [c for c in game["children"] if c["name"] not in ("Run", "Year")]

    def text(t, size, color=(1, 1, 1, 1)):
        return {"type": "Text", "fields": {"text": t, "fontSize": size, "color": list(color),
                                           "alignment": "MiddleCenter", "fontStyle": "Bold",
                                           "horizontalOverflow": "Overflow", "verticalOverflow": "Overflow"}}

    # The level's number reads at the top right, level with the money counter and clear of the
    # material counters below it (the menu's settings button is not shown during a run).
    label = next(c for c in game["children"] if c["name"] == "Level")
    for c in label["components"]:
        if c["type"] == "RectTransform":
            c.update(rect((1, 1), (-28, -60), (240, 64), pivot=(1, 0.5)))
        elif c["type"] == "Text":
            c["fields"]["alignment"] = "MiddleRight"

    # The year display sits low on the screen, over the road already behind the player: the top
    # half shows what comes next (gates, sources, the block field's far rows). It is hidden while
    # the house is built, whose need counters take the same place.
    outline = {"type": "Outline", "fields": {"effectColor": [0, 0, 0, 0.5], "effectDistance": [2, -2]}}
    bar_y, icon_x = -14, 212
    year = obj("Year", layer=5, components=[rect((0.5, 0), (0, 118), (520, 104)), {"type": "YearUI"}], children=[
        obj("Back", layer=5, components=[rect((0.5, 0.5), (0, bar_y), (360, 30)),
                                         {"type": "Image", "fields": {"color": [0.05, 0.08, 0.14, 0.6],
                                                                      "cornerRadius": 15, "raycastTarget": False}}]),
        obj("Fill", layer=5, components=[rect((0.5, 0.5), (0, bar_y), (350, 20)),
                                         {"type": "Image", "fields": {"color": [1, 0.78, 0.25, 1], "type": "Filled",
                                                                      "fillMethod": "Horizontal", "fillAmount": 0,
                                                                      "cornerRadius": 10, "raycastTarget": False}},
                                         {"type": "YearFill"}]),
        obj("Current", layer=5, components=[rect((0.5, 0.5), (-icon_x, bar_y), (68, 68)),
                                            {"type": "Image", "fields": {"sprite": "Sprites/Hammer1950",
                                                                         "raycastTarget": False}},
                                            {"type": "HammerIcon", "fields": {"iconType": "Current"}}]),
        obj("Next", layer=5, components=[rect((0.5, 0.5), (icon_x, bar_y), (68, 68)),
                                         {"type": "Image", "fields": {"sprite": "Sprites/Hammer1980",
                                                                      "raycastTarget": False}},
                                         {"type": "HammerIcon", "fields": {"iconType": "Next"}}]),
        obj("Text", layer=5, components=[rect((0.5, 0.5), (0, 30), (400, 50)), text("YEAR 1950", 36,
                                                                                     (1, 0.95, 0.7, 1)),
                                         outline, {"type": "YearText", "fields": {"addition": "YEAR "}}]),
    ])
    game["children"].append(year)
    return scene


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
    for i, level in enumerate(LEVELS):
        path = "Levels/Level %d.json" % (i + 1)
        existing = None
        full = os.path.join(ASSETS, path)
        if os.path.exists(full):
            with open(full) as f:
                existing = json.load(f)
        out.add(path, level_template(i + 1, level, existing))
    with open(os.path.join(ASSETS, "Scenes", "Level.json")) as f:
        scene = json.load(f)
    out.add("Scenes/Level.json", patch_level_scene(scene))
    return out.finish()


if __name__ == "__main__":
    sys.exit(main())
