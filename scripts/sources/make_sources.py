#!/usr/bin/env python3
"""Writes the resource sources' content: materials, the tower objects' crack animation, the tree,
the log slice, the four kinds of tower and their giblet effects. Where the sources stand on each
level is in the level descriptions (levels/*.json), built by scripts/levels/build_levels.py.

    python3 scripts/sources/make_sources.py            # rewrite everything it owns under assets/
    python3 scripts/sources/make_sources.py --check    # exit 1 when a written file would change

Everything is built from the primitive meshes. Edit the numbers here and run it again rather than
editing the JSON it writes."""
import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from content.builders import r4 as vec  # noqa: E402
from content.output import Output  # noqa: E402
BAND_LAYER = 8     # pieces ride the band on this layer; they do not meet each other
DEBRIS_LAYER = 9   # fragments and splinters: they do not meet the sources' own boxes,
SOURCE_LAYER = 10  # which stand around them for the hammers to strike
# Whole tower blocks meet only each other and the ground. A block may only move up and down, so
# anything else that met it (a fragment flying to the band, the character's limbs) could only
# shove it upwards, out of the tower and into the camera.
BLOCK_LAYER = 11

random.seed(7)  # the same content on every run


OUT = Output()
write = OUT.add


def mat(name, color, **extra):
    fields = {"color": color}
    fields.update(extra)
    write(f"Materials/Sources/{name}.json", {"type": "Material", "fields": fields})
    return f"Materials/Sources/{name}"


# One colour family per material, so the five kinds read apart at a glance.
M = {
    "Bark": mat("Bark", [0.45, 0.28, 0.16, 1]),
    "BarkDark": mat("BarkDark", [0.33, 0.2, 0.11, 1]),
    "CutWood": mat("CutWood", [0.93, 0.74, 0.45, 1]),
    "Leaves": mat("Leaves", [0.3, 0.68, 0.26, 1]),
    "LeavesLight": mat("LeavesLight", [0.47, 0.8, 0.3, 1]),
    "LeavesDark": mat("LeavesDark", [0.2, 0.5, 0.2, 1]),
    "Stone": mat("Stone", [0.62, 0.63, 0.66, 1]),
    "StoneDark": mat("StoneDark", [0.45, 0.46, 0.5, 1]),
    "Glass": mat("Glass", [0.55, 0.88, 1.0, 0.55], blendMode="Transparent", emission=[0.05, 0.12, 0.16, 1]),
    "GlassRim": mat("GlassRim", [0.85, 0.97, 1.0, 1], emission=[0.1, 0.15, 0.18, 1]),
    "Metal": mat("Metal", [0.58, 0.66, 0.78, 1], emission=[0.04, 0.05, 0.07, 1]),
    "MetalBand": mat("MetalBand", [0.95, 0.72, 0.2, 1]),
    "Brick": mat("Brick", [0.8, 0.33, 0.2, 1]),
    "Mortar": mat("Mortar", [0.9, 0.84, 0.72, 1]),
    "Crack": mat("Crack", [0.12, 0.1, 0.1, 1], lit=False),
    "Spark": mat("Spark", [1, 1, 1, 1], lit=False, blendMode="Additive"),
}


def mesh(shape, material, **obj):
    o = {"components": [{"type": "MeshFilter", "fields": {"mesh": shape}},
                        {"type": "MeshRenderer", "fields": {"materials": [material]}}]}
    o.update(obj)
    return o


# ---------------------------------------------------------------- crack animation of tower objects
# "Break" holds still (speed 0) at whatever time it is played: the crack follows the damage.
write("Animations/Sources/TowerBlock/Break.json", {"type": "AnimationClip", "fields": {
    "length": 1, "loop": False,
    "tracks": [
        {"path": "Cracks", "property": "LocalScale", "keys": [[0, 0, 0, 0], [0.05, 0.3, 0.3, 0.3], [1, 1, 1, 1]]},
        {"path": "Body", "property": "LocalRotation", "keys": [[0, 0, 0, 0], [1, 0, 4, 0]]},
    ]}})
write("Animations/Sources/TowerBlock.json", {"type": "AnimatorController", "fields": {
    "layers": [{"name": "Base", "weight": 1, "defaultState": "Whole", "states": [
        {"name": "Whole"},
        {"name": "Break", "clip": "Animations/Sources/TowerBlock/Break", "speed": 0}]}]}})


# ---------------------------------------------------------------- giblets (hit particles)
def giblet(name, color, size, speed, count, gravity):
    write(f"Templates/Sources/Giblets/{name}.json", {"template": {"name": name, "active": False, "components": [
        {"type": "ParticleSystem", "fields": {
            "duration": 0.6, "loop": False, "playOnAwake": False,
            "startLifetime": {"min": 0.45, "max": 0.8}, "startSpeed": {"min": speed * 0.6, "max": speed},
            "startSize": {"min": size * 0.6, "max": size}, "startColor": color, "gravityModifier": gravity,
            "maxParticles": 64, "rateOverTime": 0, "bursts": [{"time": 0, "count": count}],
            "shape": "Sphere", "shapeRadius": 0.3,
            "sizeOverLifetime": [[0, 1, 0, 0], [0.7, 0.8, 0, 0], [1, 0, 0, 0]],
            "material": M["Spark"]}}]}})


giblet("GibletTree", [0.93, 0.7, 0.38, 1], 0.22, 6, 18, 1.5)
giblet("GibletStone", [0.7, 0.7, 0.72, 1], 0.25, 5, 16, 2)
giblet("GibletGlass", [0.7, 0.95, 1, 1], 0.16, 7, 24, 1)
giblet("GibletMetal", [1, 0.86, 0.45, 1], 0.12, 8, 22, 1.2)
giblet("GibletBrick", [0.9, 0.42, 0.25, 1], 0.24, 5, 16, 2)


# ---------------------------------------------------------------- the piece a tree drops
# At scale 1 the slice is half a trunk unit across; it is dropped at twice that (a full slice of a
# trunk one unit wide) and shrinks back to 1 on its way to the band.
def splinter(i, n):
    a = 2 * math.pi * i / n
    return mesh("Cube", M["CutWood"] if i % 2 else M["Bark"], name=f"Splinter{i}", layer=DEBRIS_LAYER,
                position=vec([0.18 * math.cos(a), 0.25 + 0.05 * (i % 3), 0.18 * math.sin(a)]),
                rotation=vec([random.uniform(-30, 30), math.degrees(a), random.uniform(-30, 30)]),
                scale=vec([0.08, 0.07, 0.26]),
                **{"components": mesh("Cube", M["CutWood"] if i % 2 else M["Bark"])["components"] + [
                    {"type": "Rigidbody", "fields": {"isKinematic": True, "mass": 0.2, "drag": 0.2}},
                    {"type": "BoxCollider", "fields": {}},
                    {"type": "DisappearAfter", "fields": {"runOnEnable": True, "delay": 2.2, "shrinkTime": 0.35}}]})


# The slice's pivot is its bottom, so that it stands on the band where the band carries it.
tree_slice = {"template": {"name": "TreeSlice", "layer": BAND_LAYER, "position": [0, 0, 0], "components": [
    {"id": 1, "type": "TreePiece", "fields": {"type": "Tree", "locateDelay": 1.1, "pushDistance": 1.4, "pushSpeed": 2.2,
                                             "parts": {"ref": 10}}},
    {"type": "BandLocator", "fields": {"flyHeight": 3, "flySpeed": 1.6, "offset": [0, 0, 0]}},
    {"type": "BandMover", "fields": {}},
    {"type": "CurveMover", "fields": {}},
    {"type": "GarbageCollector", "fields": {"pipeScale": [0.8, 0.8, 0.8]}},
    {"type": "ScaleAnimation", "fields": {"scaleCurve": [[0, 1, 0, 0], [0.3, 0, 0, 0]]}},
    {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
    {"type": "BoxCollider", "fields": {"isTrigger": True, "center": [0, 0.25, 0], "size": [0.5, 0.5, 0.5]}}],
    "children": [
        mesh("Cylinder", M["Bark"], name="Log", position=[0, 0.25, 0], scale=[0.5, 0.25, 0.5]),
        mesh("Cylinder", M["CutWood"], name="CutTop", position=[0, 0.502, 0], scale=[0.44, 0.005, 0.44]),
        mesh("Cylinder", M["CutWood"], name="CutBottom", position=[0, -0.002, 0], scale=[0.44, 0.005, 0.44]),
        mesh("Cylinder", M["BarkDark"], name="Ring", position=[0, 0.506, 0], scale=[0.16, 0.004, 0.16]),
        {"id": 10, "name": "Parts", "components": [
            {"type": "ForceScript", "fields": {"forceType": "Explosion", "randomForce": True,
                                               "forceRange": [40, 70], "centerTransform": {"ref": 10},
                                               "center": [0, -0.2, 0], "radius": 3, "forceChildren": True}}],
         "children": [splinter(i, 6) for i in range(6)]}]}}
write("Templates/Sources/TreeSlice.json", tree_slice)


# ---------------------------------------------------------------- the tree
def crown_ball(name, pos, r, material):
    return mesh("Sphere", material, name=name, position=vec(pos), scale=vec([r, r * 0.9, r]))


CROWN = [("Top", [0, 1.15, 0], 1.5, "Leaves"), ("Left", [-0.7, 0.55, 0.1], 1.2, "LeavesDark"),
         ("Right", [0.7, 0.6, -0.1], 1.2, "LeavesLight"), ("Front", [0.05, 0.45, -0.6], 1.1, "Leaves"),
         ("Back", [-0.1, 0.6, 0.65], 1.1, "LeavesDark")]


def fractured_crown():
    parts = []
    for i, (name, pos, r, m) in enumerate(CROWN):
        for k in range(2):
            p = [pos[0] + (k - 0.5) * 0.45, pos[1] + LOG_HEIGHT + 0.2 * k, pos[2] + (0.5 - k) * 0.3]
            parts.append(mesh("Sphere", M[m], name=f"{name}{k}", position=vec(p), scale=vec([r * 0.62] * 3),
                              layer=DEBRIS_LAYER,
                              **{"components": mesh("Sphere", M[m])["components"] + [
                                  {"type": "Rigidbody", "fields": {"mass": 0.6, "drag": 0.4}},
                                  {"type": "SphereCollider", "fields": {}},
                                  {"type": "DisappearAfter", "fields": {"runOnEnable": True, "delay": 1.0,
                                                                        "shrinkTime": 0.4}}]}))
    return {"id": 30, "name": "FracturedBranches", "active": False, "components": [
        # Pushed out and down from above the crown's middle, so the leaves tumble beside the road
        # instead of flying up into the camera.
        {"type": "Explosive", "fields": {"explodeAtStart": True, "getChildren": True, "randomize": True,
                                         "_explosionForce": [40, 80], "explosionRadius": 8,
                                         "explosionCenter": [0, LOG_HEIGHT + 2.5, 0]}}],
        "children": parts}


# A hammer of the first generation strikes for 10: a tree falls to one strike in five slices (the
# player meets a source about once a throw).
TREE_MULTIPLIER = 0.35
LOG_HEIGHT = 3.5  # low enough that the run camera passes over the crowns; one strike fells it
tree = {"template": {"name": "Tree", "layer": SOURCE_LAYER, "components": [
    {"type": "Tree", "fields": {"pieceType": "Tree", "multiplier": TREE_MULTIPLIER, "logHeight": LOG_HEIGHT, "logWidth": 1,
                                "log": {"ref": 20}, "branches": {"ref": 21}, "fracturedBranches": {"ref": 30},
                                "poolCount": 8}},
    {"type": "BoxCollider", "fields": {"center": [0, 1, 0], "size": [1, 2, 1]}}],
    "children": [
        # The trunk's pivot is its top: scaling its height shortens it from below, where it is chopped.
        {"id": 20, "name": "Log", "position": [0, LOG_HEIGHT, 0], "scale": [1, LOG_HEIGHT, 1], "children": [
            mesh("Cylinder", M["Bark"], name="Bark", position=[0, -0.5, 0], scale=[0.92, 0.5, 0.92]),
            mesh("Cylinder", M["BarkDark"], name="Stripe", position=[0.2, -0.5, -0.3], scale=[0.3, 0.48, 0.5])]},
        {"id": 21, "name": "Branches", "position": [0, LOG_HEIGHT, 0],
         "children": [crown_ball(n, p, r, M[m]) for n, p, r, m in CROWN]},
        mesh("Cylinder", M["BarkDark"], name="Roots", position=[0, 0.06, 0], scale=[1.25, 0.06, 1.25]),
        fractured_crown()]}}
write("Templates/Sources/Tree.json", tree)


# ---------------------------------------------------------------- towers
# A tower object: its whole body, the cracks the "Break" state grows, and its fractured version.
# Flying fragments carry a band locator (they land on the band on layer 8); the others shrink away.
KINDS = {
    "Stone": {"source": "Stone", "piece": "Stone", "step": 1.0, "size": 1.5, "outline": [0.2, 0.2, 0.25, 1]},
    "Glass": {"source": "Glass", "piece": "Glass", "step": 1.05, "size": 1.4, "outline": [0.9, 1, 1, 1]},
    "Metal": {"source": "Metal", "piece": "Metal", "step": 0.9, "size": 1.3, "outline": [1, 0.8, 0.3, 1]},
    # A stone-like source that gives bricks.
    "Brick": {"source": "Stone", "piece": "Brick", "step": 0.75, "size": 1.6, "outline": [0.45, 0.12, 0.08, 1]},
}


def body(kind, s):
    if kind == "Stone":
        return [mesh("Cube", M["Stone"], name="Body", position=[0, 0.48, 0], scale=[s, 0.9, s]),
                mesh("Cube", M["StoneDark"], name="Ledge", position=[0, 0.04, 0], scale=[s * 1.04, 0.08, s * 1.04])]
    if kind == "Glass":
        return [mesh("Cube", M["Glass"], name="Body", position=[0, 0.5, 0], scale=[s, 0.94, s]),
                mesh("Cube", M["GlassRim"], name="Rim", position=[0, 0.98, 0], scale=[s * 1.03, 0.06, s * 1.03]),
                mesh("Cube", M["GlassRim"], name="Base", position=[0, 0.03, 0], scale=[s * 1.03, 0.06, s * 1.03])]
    if kind == "Metal":
        return [mesh("Cylinder", M["Metal"], name="Body", position=[0, 0.45, 0], scale=[s, 0.42, s]),
                mesh("Cylinder", M["MetalBand"], name="BandTop", position=[0, 0.78, 0], scale=[s * 1.03, 0.04, s * 1.03]),
                mesh("Cylinder", M["MetalBand"], name="BandLow", position=[0, 0.12, 0], scale=[s * 1.03, 0.04, s * 1.03])]
    # Brick: a course of bricks on a mortar bed.
    parts = [mesh("Cube", M["Mortar"], name="Body", position=[0, 0.36, 0], scale=[s, 0.7, s])]
    for side in range(4):
        a = side * 90
        for k in range(2):
            off = (k - 0.5) * s * 0.5
            x, z = (off, -s * 0.51) if side % 2 == 0 else (-s * 0.51, off)
            if side >= 2:
                x, z = -x, -z
            parts.append(mesh("Cube", M["Brick"], name=f"Brick{side}{k}", position=vec([x, 0.36, z]),
                              rotation=[0, a, 0], scale=vec([s * 0.47, 0.62, 0.06])))
    return parts


def cracks(s):
    lines = []
    for i, (x, y, rz) in enumerate([(-0.2, 0.55, 35), (0.25, 0.35, -50), (0.05, 0.7, 80)]):
        lines.append(mesh("Cube", M["Crack"], name=f"Line{i}", position=vec([x * s, y, -s * 0.51]),
                          rotation=[0, 0, rz], scale=vec([s * 0.55, 0.04, 0.01])))
        lines.append(mesh("Cube", M["Crack"], name=f"Side{i}", position=vec([s * 0.51, y, x * s]),
                          rotation=[rz, 0, 0], scale=vec([0.01, 0.04, s * 0.55])))
    return {"name": "Cracks", "scale": [0, 0, 0], "children": lines}


def fragments(kind, s):
    outline = KINDS[kind]["outline"]
    main = {"Stone": "Stone", "Glass": "Glass", "Metal": "Metal", "Brick": "Brick"}[kind]
    alt = {"Stone": "StoneDark", "Glass": "GlassRim", "Metal": "MetalBand", "Brick": "Mortar"}[kind]
    shape = {"Metal": "Cylinder"}.get(kind, "Cube")
    out = []
    n = 0
    for ix in range(2):
        for iz in range(2):
            for iy in range(2):
                flies = (ix + iz + iy) % 2 == 0  # four of the eight fly to the band
                # Pivot at the fragment's bottom, so the band carries it standing on its surface.
                pos = [(ix - 0.5) * s * 0.5, 0.04 + iy * 0.45, (iz - 0.5) * s * 0.5]
                sc = [s * 0.46, 0.42, s * 0.46]
                look = mesh(shape, M[main] if (n % 3) else M[alt], name="Shape", position=[0, 0.5, 0],
                            scale=[1, 0.5 if shape == "Cylinder" else 1, 1])
                # The outline switched on when the object breaks.
                look["components"][1]["fields"].update({"highlightColor": outline, "highlightWidth": 2})
                comps = [
                    {"type": "Rigidbody", "fields": {"isKinematic": True, "mass": 0.5, "drag": 0.1}},
                    {"type": "BoxCollider", "fields": {"center": [0, 0.5, 0], "size": [1, 1, 1]}}]
                if flies:
                    comps += [{"type": "BandLocator", "fields": {"flyHeight": 3.2, "flySpeed": 1.5,
                                                                 "offset": [0, 0, 0]}},
                              {"type": "BandMover", "fields": {}}, {"type": "CurveMover", "fields": {}},
                              {"type": "GarbageCollector", "fields": {"pipeScale": [0.5, 0.5, 0.5]}},
                              {"type": "ScaleAnimation", "fields": {"scaleCurve": [[0, 1, 0, 0], [0.3, 0, 0, 0]]}}]
                else:
                    comps += [{"type": "DisappearAfter", "fields": {"runOnEnable": False}}]
                out.append({"name": f"Fragment{n}", "layer": DEBRIS_LAYER, "position": vec(pos), "rotation": [0, 15 * n, 0],
                            "scale": vec(sc), "components": comps, "children": [look]})
                n += 1
    return {"id": 40, "name": "Fractured", "active": False, "components": [
        {"type": "ForceScript", "fields": {"forceType": "Explosion", "randomForce": True, "forceRange": [120, 200],
                                           "centerTransform": {"ref": 40}, "center": [0, 0.2, 0.6], "radius": 4,
                                           "forceChildren": True}}],
        "children": out}


def tower(kind, height):
    k = KINDS[kind]
    s = k["size"]
    step = k["step"]
    # Each block is a body that may only fall, so the stack settles as its lower blocks break.
    block = {"id": 2, "name": "Block", "layer": BLOCK_LAYER, "components": [
        {"type": "TowerObject", "fields": {"fractured": {"ref": 40}}},
        {"type": "Rigidbody", "fields": {"mass": 4, "constraints": 122, "drag": 1}},
        {"type": "BoxCollider", "fields": {"center": [0, step * 0.49, 0], "size": [s * 0.98, step * 0.98, s * 0.98]}},
        {"type": "Animator", "fields": {"controller": "Animations/Sources/TowerBlock"}},
        {"type": "ForceScript", "fields": {"forceType": "Directional", "direction": [0, 0, 1], "force": 0}}],
        "children": body(kind, s) + [cracks(s), fragments(kind, s)]}
    return {"template": {"name": f"{kind}Tower", "layer": SOURCE_LAYER, "components": [
        # The first hammer's strike breaks two thirds of any tower and cracks the next block.
        {"type": k["source"], "fields": {"pieceType": k["piece"], "multiplier": round(height / 15, 4)}},
        {"type": "SourceTower", "fields": {"towerHeight": height, "towerHeightStep": step,
                                           "rotateOnEven": kind in ("Stone", "Brick"), "rotation": 45 if kind == "Stone" else 90,
                                           "gizmoSize": [s, step, s]}},
        {"type": "BoxCollider", "fields": {"center": [0, height * step / 2, 0], "size": [s, height * step, s]}}],
        "children": [block]}}


def taller(kind, height, base):
    """A tower of another height: the base tower's template with the height's fields changed."""
    root = tower(kind, height)["template"]
    comps = {c["type"]: c for c in root["components"]}
    k = KINDS[kind]
    return {"template": {"template": f"Templates/Sources/{kind}Tower{base}", "overrides": [
        {"type": k["source"], "fields": {"multiplier": comps[k["source"]]["fields"]["multiplier"]}},
        {"type": "SourceTower", "fields": {"towerHeight": height}},
        {"type": "BoxCollider", "fields": comps["BoxCollider"]["fields"]}]}}


for kind in KINDS:
    write(f"Templates/Sources/{kind}Tower3.json", tower(kind, 3))
    for h in (5, 8):
        write(f"Templates/Sources/{kind}Tower{h}.json", taller(kind, h, 3))


sys.exit(OUT.finish())
