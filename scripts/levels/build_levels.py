#!/usr/bin/env python3
"""Turns the level descriptions (levels/build.txt and levels/<name>.json, see scripts/content/levels.py)
into content: each level's template Levels/Level n, its scene Scenes/Level n for the scenes level
system, the template level system's scene Scenes/Level, the build list, and the templates the
levels repeat (the run's rig, the finish arch, the trees, rocks, flowers and fence posts of the
verges, the band's legs, the bumpers and the spiked rollers).

    python3 scripts/levels/build_levels.py            # rewrite everything it owns under assets/
    python3 scripts/levels/build_levels.py --check    # exit 1 when a written file would change

It is the only writer of those files. Every level scene is the same few objects, the level's
canvas an instance of Templates/UI/LevelCanvas (edited by hand: the HUD, menu and end panels of
every level), and the level template in place; a level's template holds its own road, scenery,
speed zones, obstacles, gates, sources and end field, the repeated things as template instances.
"""
import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, ".."), HERE]
from content.builders import ASSETS, obj, r4, ref, shape  # noqa: E402
from content.levels import load_all, road_length  # noqa: E402
from content.output import Output  # noqa: E402

from make_levels import GAME_SPEED, ROAD_WIDTH  # noqa: E402  (a zone faster than the run's speed boosts)

BAND_X = 5.3

GATE_TEMPLATE = "Templates/Gates/Gate"
YEAR_GATE_TEMPLATE = "Templates/Gates/YearGate"
YEAR_GATE_BIN_TEMPLATE = "Templates/Gates/YearGateBin"
CANVAS_TEMPLATE = "Templates/UI/LevelCanvas"
T = {name: "Templates/Run/" + name for name in
     ("Run", "Finish", "Tree", "TreeLight", "Rock", "Flower", "FlowerYellow", "FencePost", "BandLeg", "Bumper",
      "Spikes")}
GATE_DEFAULTS = {"addition": 1, "hitReaction": "GetCloser", "obstacle": False, "move": False}


def trigger(size, center=(0, 0, 0)):
    return {"type": "BoxCollider", "fields": {"isTrigger": True, "size": list(size), "center": list(center)}}


def instance(template, position=None, rotation=None, scale=None, **extra):
    o = {"template": template}
    o.update(extra)
    for key, v in (("position", position), ("rotation", rotation), ("scale", scale)):
        if v is not None:
            o[key] = r4(v)
    return o


def template(root):
    return {"template": root}


# ---- the repeated things ---------------------------------------------------------------------------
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


def run_template():
    """Director, road checks, player, cameras: the same on every level. The road checker's road
    generator is the level's, set by each level's instance."""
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
         "fields": {"currentRoad": "Game", "target": ref(300), "offset": [0, 0, 0]}},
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
    player = {"template": "Templates/Player", "name": "Player", "position": [0, 0, 2], "id": 300}
    return template(obj("Run", children=[director, player, cams, junks, feedback]))


def finish_template():
    arch = [
        shape("PostLeft", "Cylinder", "Materials/Run/Post", (-4.2, 1.8, 0), (0.3, 1.8, 0.3)),
        shape("PostRight", "Cylinder", "Materials/Run/Post", (4.2, 1.8, 0), (0.3, 1.8, 0.3)),
        shape("Banner", "Cube", "Materials/Run/Banner", (0, 3.7, 0), (8.8, 0.7, 0.25)),
        shape("BannerStripe", "Cube", "Materials/Run/Checker", (0, 3.7, -0.14), (8.4, 0.32, 0.05)),
        shape("Line", "Cube", "Materials/Run/Checker", (0, 0.015, 0), (8, 0.03, 1.2), shadows=False),
    ]
    return template(obj("Finish", tag="Finish", components=[trigger((8, 3, 1), (0, 1.5, 0))], children=arch))


def tree_template():
    leaves = "Materials/Run/Leaves"
    return template(obj("Tree", children=[
        shape("Trunk", "Cylinder", "Materials/Run/Trunk", (0, 0.8, 0), (0.32, 0.8, 0.32)),
        shape("Crown", "Sphere", leaves, (0, 2.1, 0), (1.7, 1.6, 1.7)),
        shape("Top", "Sphere", leaves, (0.15, 2.9, 0.1), (1.1, 1.0, 1.1)),
    ]))


def light_tree_template():
    light = {"materials": ["Materials/Run/LeavesLight"]}
    return template({"template": T["Tree"], "overrides": [{"path": part, "type": "MeshRenderer", "fields": light}
                                                          for part in ("Crown", "Top")]})


def bumper_template():
    return template(obj("Bumper", components=[
        {"type": "CurveMover"},
        {"type": "ForceBackOnTouch", "fields": {"flyDistance": 4, "flyHeight": 1.6, "flySpeed": 1.4, "workOnce": True}},
        trigger((2.6, 2, 0.8), (0, 1, 0)),
    ], children=[
        shape("Wall", "Cube", "Materials/Run/Stripes", (0, 0.7, 0), (2.6, 0.9, 0.5)),
        shape("PadLeft", "Cylinder", "Materials/Run/Pad", (-1.25, 0.7, -0.05), (0.5, 0.5, 0.5), (90, 0, 0)),
        shape("PadRight", "Cylinder", "Materials/Run/Pad", (1.25, 0.7, -0.05), (0.5, 0.5, 0.5), (90, 0, 0)),
        shape("FootLeft", "Cube", "Materials/Run/Steel", (-1.0, 0.12, 0), (0.3, 0.24, 0.9)),
        shape("FootRight", "Cube", "Materials/Run/Steel", (1.0, 0.12, 0), (0.3, 0.24, 0.9)),
    ]))


def spikes_template():
    """A spiked roller of damage 1; an instance sets its DamageOnTouch's damage for more."""
    spikes = []
    for k in range(8):
        a = k * 45.0
        for x, turn in ((0.0, 0), (0.6, 22), (-0.6, 11)):
            spikes.append(shape("Spike", "Cylinder", "Materials/Run/Spike",
                                (x, 0.45 * math.cos(math.radians(a + turn)), 0.45 * math.sin(math.radians(a + turn))),
                                (0.1, 0.28, 0.1), (a + turn, 0, 0)))
    roller = obj("Roller", (0, 0.75, 0), components=[
        {"type": "ObjectRotator", "fields": {"runOnEnable": True, "axis": [1, 0, 0], "speed": -220}},
    ], children=[shape("Drum", "Cylinder", "Materials/Run/Danger", (0, 0, 0), (0.7, 0.9, 0.7), (0, 0, 90))] + spikes)
    return template(obj("Spikes", components=[
        {"type": "DamageOnTouch", "fields": {"damage": 1, "workOnce": True}},
        trigger((2.2, 1.6, 1.0), (0, 0.8, 0)),
    ], children=[
        roller,
        shape("StandLeft", "Cube", "Materials/Run/Steel", (-1.15, 0.4, 0), (0.16, 0.8, 0.3)),
        shape("StandRight", "Cube", "Materials/Run/Steel", (1.15, 0.4, 0), (0.16, 0.8, 0.3)),
    ]))


def templates():
    def mesh_only(name, mesh, material, **kw):
        return template(shape(name, mesh, material, None, None, **kw))
    return {
        T["Run"]: run_template(),
        T["Finish"]: finish_template(),
        T["Tree"]: tree_template(),
        T["TreeLight"]: light_tree_template(),
        T["Rock"]: mesh_only("Rock", "Sphere", "Materials/Run/Rock"),
        T["Flower"]: mesh_only("Flower", "Sphere", "Materials/Run/Flower"),
        T["FlowerYellow"]: mesh_only("Flower", "Sphere", "Materials/Run/FlowerYellow"),
        T["FencePost"]: mesh_only("FencePost", "Cube", "Materials/Run/Fence"),
        T["BandLeg"]: mesh_only("Leg", "Cube", "Materials/Run/Roller"),
        T["Bumper"]: bumper_template(),
        T["Spikes"]: spikes_template(),
    }


# ---- one level's groups ---------------------------------------------------------------------------
def road_group(d, total):
    band = obj("Band", components=[{
        "type": "BandGenerator",
        "fields": {"width": 1.4, "thickness": 0.25, "material": "Materials/Run/Band", "offset": [BAND_X, 0.45, 0],
                   "bandSpeed": 3},
    }], children=[
        obj("BandSurface", components=[{"type": "Band"}, {"type": "MeshFilter"},
                                       {"type": "MeshRenderer", "fields": {"materials": ["Materials/Run/Band"]}}]),
        shape("RailLeft", "Cube", "Materials/Run/BandFrame", (4.52, 0.42, total / 2), (0.16, 0.28, total)),
        shape("RailRight", "Cube", "Materials/Run/BandFrame", (6.08, 0.42, total / 2), (0.16, 0.28, total)),
    ] + [instance(T["BandLeg"], (BAND_X, 0.1, z), scale=(1.7, 0.2, 0.3)) for z in range(2, int(total), 6)])
    return obj("Road", components=[{
        "type": "RoadGenerator",
        "id": 201,
        "fields": {"roads": [{"type": t, "length": n} for t, n in d["road"]], "settings": "Settings/RoadDataSettings",
                   "makeTerrainsStatic": True, "startBuffer": 0, "endBuffer": 0},
    }], children=[band])


def scenery_group(d, total):
    """The verges: grass, a river, kerbs, and trees, rocks and flowers placed by the decoration's seed
    one row every `spacing` units (a random distance between its two numbers)."""
    deco = d["decoration"]
    rnd = random.Random(deco["seed"])
    near, far = deco["spacing"]
    rocks, flowers = deco.get("rocks", 0.7), deco.get("flowers", 0.8)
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
    while z < total + 14:
        for side in (-1, 1):
            x = side * rnd.uniform(7.5, 11.5) + (1.2 if side > 0 else 0)
            pos = (x, 0, z + rnd.uniform(-1.5, 1.5))
            s = rnd.uniform(0.8, 1.3)
            kind = T["Tree"] if rnd.random() < 0.6 else T["TreeLight"]
            kids.append(instance(kind, pos, (0, rnd.uniform(0, 360), 0), (s, s, s)))
        if rnd.random() < rocks:
            x = -rnd.uniform(5.0, 6.2)
            s = rnd.uniform(0.4, 0.8)
            kids.append(instance(T["Rock"], (x, 0.15, z + 2), (0, rnd.uniform(0, 90), 0), (s * 1.4, s, s * 1.1)))
        if rnd.random() < flowers:
            x = -rnd.uniform(4.8, 6.5)
            kind = T["Flower"] if rnd.random() < 0.5 else T["FlowerYellow"]
            kids.append(instance(kind, (x, 0.18, z + 3.5), scale=(0.32, 0.32, 0.32)))
        z += rnd.uniform(near, far)
    # Fence posts along the left verge.
    for i in range(int((total + 20) / 3)):
        kids.append(instance(T["FencePost"], (-4.9, 0.45, -8 + i * 3), scale=(0.14, 0.9, 0.14)))
    kids.append(shape("FenceRail", "Cube", "Materials/Run/Fence", (-4.9, 0.7, total / 2), (0.08, 0.1, total + 20)))
    return obj("Scenery", children=kids)


def speed_zones_group(d):
    kids = []
    for zone in d.get("speedZones", []):
        z, length, x, width, speed = (zone[k] for k in ("z", "length", "x", "width", "speed"))
        boost = speed > GAME_SPEED
        kids.append(obj("Boost" if boost else "Mud", (x, 0, z + length / 2), components=[
            {"type": "SpeedOverride", "fields": {"speed": speed}},
            trigger((width, 2, length), (0, 1, 0)),
        ], children=[
            shape("Pad", "Cube", "Materials/Run/Boost" if boost else "Materials/Run/Mud", (0, 0.02, 0),
                  (width, 0.04, length), shadows=False),
        ]))
    return obj("SpeedZones", children=kids)


def obstacles_group(d):
    kids = [instance(T["Bumper"], (b["x"], 0, b["z"])) for b in d.get("bumpers", [])]
    for s in d.get("spikes", []):
        spikes = instance(T["Spikes"], (s["x"], 0, s["z"]))
        if s["damage"] != 1:
            spikes["overrides"] = [{"type": "DamageOnTouch", "fields": {"damage": s["damage"]}}]
        kids.append(spikes)
    return obj("Obstacles", children=kids)


def gates_group(d):
    kids = []
    for g in d.get("gates", []):
        fields = {"kind": g["kind"], "value": g["value"]}
        fields.update(GATE_DEFAULTS)
        fields.update({k: v for k, v in g.items() if k not in ("name", "z", "x", "kind", "value")})
        kids.append({"template": GATE_TEMPLATE, "name": g["name"], "position": [g["x"], 0, g["z"]],
                     "overrides": [{"type": "Gate", "fields": fields}]})
    y = d.get("yearGate")
    if y:
        kids.append({"template": YEAR_GATE_BIN_TEMPLATE if y.get("bin") else YEAR_GATE_TEMPLATE, "name": "Year Gate",
                     "position": [0, 0, y["z"]],
                     "overrides": [{"type": "MultiYearGate", "fields": {"values": y["values"],
                                                                          "totalWeightNeed": y["need"]}}]})
    return {"name": "Gates", "children": kids}


GIBLETS = ["GibletTree", "GibletStone", "GibletGlass", "GibletMetal", "GibletBrick"]


def sources_group(d):
    particles = [{"particleType": g, "particle": f"Templates/Sources/Giblets/{g}", "poolCount": 4} for g in GIBLETS]
    # The scene's particle service: the giblets, and the hammers' hit spark (glass's, warmer).
    particles.insert(0, {"particleType": "HammerHit", "particle": "Templates/Sources/Giblets/GibletMetal",
                         "poolCount": 4})
    kids = [{"name": "SourceManager", "components": [
        {"type": "SourceManager", "fields": {"sourcePieceTemplates": ["Templates/Sources/TreeSlice"]}},
        {"type": "ParticleManager", "fields": {"particleClasses": particles}}]}]
    for i, s in enumerate(d.get("sources", [])):
        kids.append({"template": "Templates/Sources/" + s["kind"], "name": "%s_%d" % (s["kind"], i),
                     "position": [s["x"], 0, s["z"]], "rotation": [0, s.get("turn", 0), 0]})
    return {"name": "Sources", "children": kids}


def level_template(n, d):
    total = road_length(d)
    run = {"template": T["Run"], "overrides": [
        {"path": "Director", "type": "RoadChecker", "fields": {"roadGenerator": ref(201)}}]}
    if d.get("director"):
        run["overrides"].append({"path": "Director", "type": "GameManager", "fields": d["director"]})
    end_field = {"name": "EndField", "children": [
        {"template": "Templates/EndGame/EndGame", "name": "EndGame", "position": [0, 0, total]}]}
    return template({"name": "Level %d" % n, "children": [
        run, road_group(d, total), instance(T["Finish"], (0, 0, total - 2.5)), scenery_group(d, total),
        speed_zones_group(d), obstacles_group(d), gates_group(d), sources_group(d), end_field]})


# ---- the level scenes -------------------------------------------------------------------------------
COUNTERS = ["Money", "Tree", "Stone", "Glass", "Metal", "Brick"]
ICONS = {"Money": "coin", "Tree": "wood", "Stone": "stone", "Glass": "glass", "Metal": "metal", "Brick": "brick"}
# The material counters' ids, which SourceUIHandler shows and hides (it fills the stats panel's
# slots under the money counter, three to a row, closing up over the hidden ones).
SWITCH_IDS = {"Tree": 9101, "Glass": 9102, "Stone": 9103, "Metal": 9104, "Brick": 9105}


def shared_objects():
    """Everything of a level scene before its canvas: the same in every level scene."""
    icons = [{"data": {"type": m}, "save": True, "target": ref(30 + i), "icon": "Sprites/" + ICONS[m]}
             for i, m in enumerate(COUNTERS)]
    switch = {m.lower(): ref(i) for m, i in SWITCH_IDS.items()}
    switch.update({"firstSlot": [24, -130], "slotStep": [160, -54], "columns": 3})
    return [
        {"name": "Root", "components": [{"type": "Initialize"}]},
        obj("Main Camera", (0, 9, -12), (32, 0, 0), tag="MainCamera", components=[
            {"type": "Camera", "fields": {"fieldOfView": 60, "clearFlags": "Skybox", "farClipPlane": 400}},
            {"type": "CameraBrain", "fields": {"defaultBlend": {"style": "EaseInOut", "time": 0.9}}},
            {"type": "MainCamera"},
            {"type": "FOVScaler"}]),
        obj("Sun", rotation=(50, -30, 0), components=[{"type": "Light", "fields": {
            "color": [1, 0.96, 0.88], "intensity": 1.05, "shadows": "Soft", "shadowDistance": 40}}]),
        obj("Lighting", components=[{"type": "RenderSettings", "fields": {
            "ambientLight": [0.45, 0.48, 0.56], "fog": True, "fogStartDistance": 40, "fogEndDistance": 120}}]),
        obj("Values", layer=5, components=[{"type": "ValueManager", "id": 21,
                                            "fields": {"MoveDuration": 1, "ValueList": icons}}]),
        {"name": "Lerps", "components": [{"type": "LerpHandler"}]},
    ], [
        {"name": "Actions", "components": [{"type": "ActionsScript"}]},
        {"name": "SourceUI", "components": [{"type": "SourceUIHandler", "fields": switch}]},
    ]


def canvas(house_choice):
    """The canvas instance, its counters given the ids the scene's objects refer to. With
    house_choice the end buttons go through the house's scene choice instead of reloading the scene."""
    overrides = [{"path": "Stats/%s/Icon" % m, "id": 30 + i} for i, m in enumerate(COUNTERS)]
    overrides += [{"path": "Stats/" + m, "id": i} for m, i in SWITCH_IDS.items()]
    if house_choice:
        overrides.append({"type": "PanelManager", "id": 22})
        for path, method in (("Win/Continue", "LoadSceneUsingHouseIndex"), ("Lose/Retry", "LoadSceneUsingHouseIndex"),
                             ("Lose/Skip", "SkipLevelUsingHouseIndex")):
            overrides.append({"path": path, "type": "ButtonScript",
                              "fields": {"onClick": [{"target": ref(22), "method": method}]}})
    return {"template": CANVAS_TEMPLATE, "overrides": overrides}


def template_system_scene(levels):
    """Scenes/Level: the template level system's one scene, whose level manager places the levels'
    templates in turn."""
    before, after = shared_objects()
    tutorial = [n for n, (_, d) in enumerate(levels, start=1) if d.get("tutorial")]
    manager = {"name": "Levels", "components": [{"type": "LevelManager", "fields": {
        "levelCount": len(levels), "tutorialLevels": tutorial, "spawn": True}}]}
    return {"name": "Level", "objects": before + [manager] + after + [canvas(False)]}


def level_scene(n, d):
    before, after = shared_objects()
    level = {"template": "Levels/Level %d" % n, "name": "Level %d" % n}
    if d.get("orderedBuild", True):
        # The director places the pieces group by group (otherwise any affordable piece).
        level["overrides"] = [{"path": "Run/Director", "type": "GameManager", "fields": {"orederedBuild": True}}]
    return {"name": "Level %d" % n, "objects": before + after + [canvas(True), level]}


def check_sources(levels):
    for name, d in levels:
        for i, s in enumerate(d.get("sources", [])):
            if not os.path.exists(os.path.join(ASSETS, "Templates", "Sources", s["kind"] + ".json")):
                known = sorted(f[:-5] for f in os.listdir(os.path.join(ASSETS, "Templates", "Sources"))
                               if f.endswith(".json") and (f.startswith("Tree.") or "Tower" in f))
                raise SystemExit("levels/%s.json: sources[%d] is a %r, which is not a source template; the sources "
                                 "are %s" % (name, i, s["kind"], ", ".join(known)))


def main():
    levels = load_all()
    check_sources(levels)
    out = Output()
    for path, t in templates().items():
        out.add(path + ".json", t)
    for n, (_, d) in enumerate(levels, start=1):
        out.add("Levels/Level %d.json" % n, level_template(n, d))
        out.add("Scenes/Level %d.json" % n, level_scene(n, d))
    out.add("Scenes/Level.json", template_system_scene(levels))
    out.add("build.json", {"scenes": ["Scenes/Loading"] + ["Scenes/Level %d" % n for n in range(1, len(levels) + 1)]})
    return out.finish()


if __name__ == "__main__":
    sys.exit(main())
