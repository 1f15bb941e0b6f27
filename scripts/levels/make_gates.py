#!/usr/bin/env python3
"""Writes the gates' content: the stat gate and year gate templates, their materials, the year
gate's door animation and a preview scene of a year gate.

    python3 scripts/levels/make_gates.py            # rewrite everything it owns under assets/
    python3 scripts/levels/make_gates.py --check    # exit 1 when a written file would change

Where the gates stand on each level, and their kinds and values, is in the level descriptions
(levels/*.json), built by scripts/levels/build_levels.py.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from content.builders import CENTRE, material, mesh, obj, rect, ref, shape  # noqa: E402
from content.output import Output  # noqa: E402

GATE_TEMPLATE = "Templates/Gates/Gate"
YEAR_GATE_TEMPLATE = "Templates/Gates/YearGate"
YEAR_GATE_BIN_TEMPLATE = "Templates/Gates/YearGateBin"
BAND_X = 5.3  # centre of the band beside the road (the run's content)


# ---- the gates' own UI builders ------------------------------------------------------------------
def text(t, size, color=(1, 1, 1, 1), bold=True):
    return {"type": "Text", "fields": {"text": t, "fontSize": size, "fontStyle": "Bold" if bold else "Normal",
                                       "alignment": "MiddleCenter", "horizontalOverflow": "Overflow",
                                       "verticalOverflow": "Overflow", "color": list(color)}}


def outline(width, color=(0.08, 0.1, 0.18, 0.9)):
    return {"type": "Outline", "fields": {"effectColor": list(color), "effectDistance": [width, -width]}}


def world_canvas(name, position, size, children, scale=0.01, **extra):
    return obj(name, position, scale=(scale, scale, scale),
               components=[rect(CENTRE, (0, 0), size), {"type": "Canvas", "fields": {"renderMode": "WorldSpace"}}],
               children=children, **extra)


# Colours by the sign of a gate's number: red for what lowers a stat, grey for nothing, green for a gain.
NEGATIVE = (0.93, 0.25, 0.28)
NEUTRAL = (0.62, 0.66, 0.74)
POSITIVE = (0.22, 0.78, 0.42)
PANEL_ALPHA = 0.58

MATERIALS = {
    "Materials/Gates/Post": material((0.96, 0.96, 0.98)),
    "Materials/Gates/Panel": material(POSITIVE + (PANEL_ALPHA,), blend="Transparent", emission=(0.05, 0.05, 0.06)),
    "Materials/Gates/Frame": material(POSITIVE, emission=(0.08, 0.08, 0.08)),
    "Materials/Gates/Plank": material((0.74, 0.5, 0.28)),
    "Materials/Gates/PlankDark": material((0.56, 0.36, 0.2)),
    "Materials/Gates/Nail": material((0.42, 0.44, 0.48)),
    "Materials/Gates/YearFrame": material((0.36, 0.3, 0.74), emission=(0.04, 0.03, 0.1)),
    "Materials/Gates/YearBeam": material((0.28, 0.22, 0.62), emission=(0.05, 0.04, 0.12)),
    "Materials/Gates/LaneGlass": material((0.6, 0.78, 1.0, 0.32), blend="Transparent"),
    "Materials/Gates/LampOff": material((0.24, 0.26, 0.32), lit=False),
    "Materials/Gates/Barrier": material((1, 1, 1), texture="Textures/Stripes", scale=(6, 1)),
    "Materials/Gates/GaugeBack": material((0.12, 0.13, 0.18), lit=False),
    "Materials/Gates/GaugeFill": material((1.0, 0.78, 0.2), lit=False),
    "Materials/Gates/Metal": material((0.66, 0.7, 0.76), emission=(0.03, 0.03, 0.04)),
    "Materials/Gates/Pipe": material((0.32, 0.62, 0.9), emission=(0.03, 0.06, 0.1)),
    "Materials/Gates/Bin": material((0.3, 0.55, 0.34)),
    "Materials/Gates/Intake": material((0.35, 0.95, 0.75, 0.3), blend="Transparent", lit=False),
    "Materials/Gates/IntakeLight": material((0.45, 1.0, 0.8), lit=False),
}


def colorizer(value_type, alpha=1.0):
    def c(rgb):
        return list(rgb) + [alpha]
    return {"type": "GateColorizer", "fields": {"valueType": value_type, "neutralColor": c(NEUTRAL),
                                               "positiveColor": c(POSITIVE), "negativeColor": c(NEGATIVE)}}


# ---- the stat gate -------------------------------------------------------------------------------
def plank(i, y, tilt):
    # Two halves meet in the middle, so that a break throws them apart to both sides.
    halves = []
    for side, sx in (("Left", -1), ("Right", 1)):
        halves.append(obj(side, (sx * 0.84, 0, 0), (0, 0, tilt), (1.66, 0.34, 0.12), components=mesh(
            "Cube", "Materials/Gates/Plank" if i % 2 else "Materials/Gates/PlankDark") + [
            {"type": "BoxCollider"},
            {"type": "Rigidbody", "fields": {"isKinematic": True, "mass": 0.6, "angularDrag": 0.4}},
            {"type": "DisappearAfter", "fields": {"runOnEnable": False}},
        ], children=[
            shape("Nail", "Cylinder", "Materials/Gates/Nail", (sx * -0.42, 0, -0.55), (0.05, 0.3, 0.05),
                  (90, 0, 0), shadows=False),
        ]))
    return obj("Plank %d" % i, (0, y, -0.42), components=[{"type": "Plank"}], children=halves, id=40 + i)


def gate_template():
    planks = [plank(1, 0.75, 5), plank(2, 1.55, -6), plank(3, 2.35, 4)]
    plank_ui = world_canvas("PlankUI", (0, 3.85, -0.1), (300, 44), [
        obj("Back", components=[rect(CENTRE, (0, 0), (300, 44)),
                                {"type": "Image", "fields": {"color": [0.1, 0.08, 0.06, 0.85], "cornerRadius": 14}}]),
        obj("Fill", id=51, components=[rect(CENTRE, (0, 0), (288, 32)), {"type": "Image", "fields": {
            "color": [0.96, 0.62, 0.24, 1], "type": "Filled", "fillMethod": "Horizontal", "fillAmount": 1,
            "cornerRadius": 10}}]),
    ], id=50)
    planks_group = obj("Planks", components=[
        {"type": "PlankManager", "fields": {"planks": [ref(41), ref(42), ref(43)], "ui": ref(50), "fill": ref(51),
                                            "col": ref(52)}},
        {"type": "BoxCollider", "id": 52, "fields": {"isTrigger": True, "size": [3.4, 2.4, 0.3],
                                                    "center": [0, 1.55, -0.42]}},
    ], children=planks + [plank_ui], active=False)

    labels = world_canvas("Labels", (0, 1.85, -0.06), (330, 250), [
        obj("Header", components=[rect(CENTRE, (0, 78), (330, 70)), text("POWER", 50), outline(3),
                                  {"type": "GateText", "fields": {"infoType": "Header"}}]),
        obj("Value", components=[rect(CENTRE, (0, -22), (330, 140)), text("+1", 124), outline(5),
                                 {"type": "GateText", "fields": {"infoType": "Value"}}]),
    ])
    visual = obj("Visual", id=20, components=[
        {"type": "ScaleAnimation", "id": 21,
         "fields": {"scaleCurve": [[0, 1, 0, 0], [0.07, 1.14, 0, 0], [0.22, 1, 0, 0]]}},
    ], children=[
        shape("PostLeft", "Cylinder", "Materials/Gates/Post", (-1.78, 1.6, 0), (0.24, 1.6, 0.24)),
        shape("PostRight", "Cylinder", "Materials/Gates/Post", (1.78, 1.6, 0), (0.24, 1.6, 0.24)),
        shape("CapLeft", "Sphere", "Materials/Gates/Post", (-1.78, 3.28, 0), (0.34, 0.34, 0.34)),
        shape("CapRight", "Sphere", "Materials/Gates/Post", (1.78, 3.28, 0), (0.34, 0.34, 0.34)),
        shape("FootLeft", "Cylinder", "Materials/Gates/Metal", (-1.78, 0.06, 0), (0.46, 0.06, 0.46)),
        shape("FootRight", "Cylinder", "Materials/Gates/Metal", (1.78, 0.06, 0), (0.46, 0.06, 0.46)),
        shape("Panel", "Cube", "Materials/Gates/Panel", (0, 1.78, 0), (3.32, 2.56, 0.05), shadows=False,
              extra=[colorizer("Value", PANEL_ALPHA)]),
        shape("Top", "Cube", "Materials/Gates/Frame", (0, 3.1, 0), (3.4, 0.3, 0.22), extra=[colorizer("Value")]),
        shape("Bottom", "Cube", "Materials/Gates/Frame", (0, 0.46, 0), (3.4, 0.14, 0.16), extra=[colorizer("Value")]),
        labels,
    ])
    root = obj("Gate", id=1, components=[
        {"type": "Gate", "fields": {"kind": "Power", "value": 1, "addition": 1, "multiplyValueWithDamage": False,
                                    "hitReaction": "GetCloser", "step": 0.5, "height": 0.6, "reactionSpeed": 3,
                                    "maxReactionCount": 3, "move": False, "distance": 4, "moveSpeed": 0.35,
                                    "obstacle": False, "popUp": ref(21), "scaleDown": ref(2)}},
        {"type": "CurveMover"},
        {"type": "ScaleAnimation", "id": 2,
         "fields": {"scaleCurve": [[0, 1, 0, 0], [0.08, 1.12, 0, 0], [0.3, 0, 0, 0]],
                    "onFinishEvent": [{"target": ref(1), "method": "SetActive", "arg": False}]}},
        # Hammers strike this volume and the player runs through it; it reaches in front of the planks.
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [3.5, 3.3, 1.3], "center": [0, 1.65, -0.2]}},
    ], children=[visual, planks_group])
    return {"template": root}


# ---- the year gate -------------------------------------------------------------------------------
LANE_X = (-2.68, 0.0, 2.68)


def lane(i, x):
    return obj("Lane %d" % (i + 1), (x, 0, 0), id=60 + i, components=[
        {"type": "MultiYearPart", "fields": {"rndr": ref(70 + i), "activeColor": [1.0, 0.84, 0.22, 1]}},
        # Authored off: only a lit lane can be taken.
        {"type": "BoxCollider", "enabled": False,
         "fields": {"isTrigger": True, "size": [2.5, 3.2, 0.8], "center": [0, 1.6, 0]}},
    ], children=[
        shape("Glass", "Cube", "Materials/Gates/LaneGlass", (0, 2.05, 0.05), (2.5, 3.5, 0.04), shadows=False),
        shape("Lamp", "Cube", "Materials/Gates/LampOff", (0, 3.95, -0.34), (2.2, 0.24, 0.1), shadows=False, id=70 + i),
        world_canvas("Label", (0, 4.56, -0.34), (250, 80), [
            obj("Years", components=[rect(CENTRE, (0, 0), (250, 80)), text("+1", 66), outline(4),
                                     {"type": "MultiYearText", "fields": {"gateIndex": i}}]),
        ]),
    ])


def intake_arches():
    # Hoops over the band along the intake: the stretch where pieces are pulled in.
    arches = []
    for k, z in enumerate(range(-17, 0, 3)):
        arches.append(obj("Hoop %d" % (k + 1), (0, 0, z), children=[
            shape("Left", "Cube", "Materials/Gates/Metal", (-0.92, 0.85, 0), (0.1, 1.1, 0.1)),
            shape("Right", "Cube", "Materials/Gates/Metal", (0.92, 0.85, 0), (0.1, 1.1, 0.1)),
            shape("Top", "Cube", "Materials/Gates/Pipe", (0, 1.44, 0), (1.94, 0.12, 0.16)),
            shape("Glow", "Cube", "Materials/Gates/IntakeLight", (0, 1.37, 0), (1.6, 0.04, 0.1), shadows=False),
        ]))
    return arches


def year_gate_template(pipe=True):
    lanes = [lane(i, x) for i, x in enumerate(LANE_X)]
    frame = obj("Frame", children=[
        shape("PillarLeft", "Cube", "Materials/Gates/YearFrame", (-4.35, 2.35, 0), (0.5, 4.7, 0.6)),
        shape("PillarRight", "Cube", "Materials/Gates/YearFrame", (4.35, 2.35, 0), (0.5, 4.7, 0.6)),
        shape("Beam", "Cube", "Materials/Gates/YearBeam", (0, 4.6, 0), (9.2, 0.8, 0.6)),
        shape("DividerLeft", "Cylinder", "Materials/Gates/Metal", (-1.34, 1.95, 0), (0.12, 1.95, 0.12)),
        shape("DividerRight", "Cylinder", "Materials/Gates/Metal", (1.34, 1.95, 0), (0.12, 1.95, 0.12)),
        world_canvas("Sign", (0, 5.35, -0.3), (420, 70), [
            obj("Header", components=[rect(CENTRE, (0, 0), (420, 70)), text("YEAR", 58), outline(4)]),
        ]),
    ])
    # The door rises and the gauge fills as the "Open" state's time follows the fill.
    door = shape("Door", "Cube", "Materials/Gates/Barrier", (0, 1.1, -0.25), (8.2, 0.45, 0.22))
    gauge = obj("Gauge", (-4.35, 0, -0.33), children=[
        shape("Back", "Cube", "Materials/Gates/GaugeBack", (0, 2.2, 0), (0.34, 3.4, 0.04), shadows=False),
        shape("Fill", "Cube", "Materials/Gates/GaugeFill", (0, 0.52, -0.01), (0.26, 0.02, 0.04), shadows=False),
    ])
    # The container beside the band: an intake over the band pulls the pieces in, the pipe carries them
    # over to the bin, and a disposal zone under the bin's floor takes the ones that fall through.
    # Through a pipe, pieces are pulled up into the hood over the band and carried over to the bin;
    # without one they are thrown straight into an open bin beside the band and tumble there.
    bin_x = 2.4 if pipe else 2.2
    pipe_parts = [
        shape("HoodLeft", "Cube", "Materials/Gates/Metal", (-0.95, 1.4, -0.6), (0.14, 2.8, 0.14)),
        shape("HoodRight", "Cube", "Materials/Gates/Metal", (0.95, 1.4, -0.6), (0.14, 2.8, 0.14)),
        shape("Hood", "Cube", "Materials/Gates/Pipe", (0, 2.75, -0.6), (2.1, 0.3, 1.2)),
        shape("Funnel", "Cylinder", "Materials/Gates/Pipe", (0, 3.25, -0.6), (0.7, 0.25, 0.7)),
        shape("PipeUp", "Cylinder", "Materials/Gates/Pipe", (0, 3.6, -0.6), (0.45, 0.3, 0.45)),
        shape("ElbowIn", "Sphere", "Materials/Gates/Pipe", (0, 3.9, -0.6), (0.5, 0.5, 0.5)),
        shape("PipeAcross", "Cylinder", "Materials/Gates/Pipe", (bin_x / 2, 3.9, -0.6), (0.45, bin_x / 2, 0.45),
              (0, 0, 90)),
        shape("ElbowOut", "Sphere", "Materials/Gates/Pipe", (bin_x, 3.9, -0.6), (0.5, 0.5, 0.5)),
        shape("PipeDown", "Cylinder", "Materials/Gates/Pipe", (bin_x, 3.3, -0.6), (0.45, 0.6, 0.45)),
    ] if pipe else [
        shape("Chute", "Cube", "Materials/Gates/Pipe", (bin_x / 2, 1.75, -0.6), (bin_x - 0.6, 0.08, 1.0),
              (0, 0, -18)),
    ]
    container = obj("Container", (BAND_X, 0, 0), components=[
        {"type": "Garbage", "fields": {"entry": ref(80), "pipeStart": ref(81), "pipeEnd": ref(82),
                                       "collectSpeed": 1.5, "collectHeight": 1.4 if pipe else 2.2,
                                       "pipeSpeed": 0.6, "usePipe": pipe}},
        {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1.6, 1.4, 18], "center": [0, 0.9, -9]}},
    ], children=[
        shape("IntakeGlow", "Cube", "Materials/Gates/Intake", (0, 0.95, -9), (1.5, 0.8, 18), shadows=False),
    ] + intake_arches() + pipe_parts + [
        obj("Entry", (0, 2.3, -0.6) if pipe else (bin_x, 2.7, -0.6), id=80),
        obj("PipeStart", (0, 3.9, -0.6), id=81),
        obj("PipeEnd", (bin_x, 2.6, -0.6), id=82),
        obj("Bin", (bin_x, 0, -0.6), children=[
            shape("Floor", "Cube", "Materials/Gates/Bin", (0, 0.9, 0), (1.9, 0.12, 1.9),
                  extra=[{"type": "BoxCollider"}]),
            shape("WallFront", "Cube", "Materials/Gates/Bin", (0, 1.45, -0.95), (1.9, 1.0, 0.1),
                  extra=[{"type": "BoxCollider"}]),
            shape("WallBack", "Cube", "Materials/Gates/Bin", (0, 1.45, 0.95), (1.9, 1.0, 0.1),
                  extra=[{"type": "BoxCollider"}]),
            shape("WallLeft", "Cube", "Materials/Gates/Bin", (-0.95, 1.45, 0), (0.1, 1.0, 1.9),
                  extra=[{"type": "BoxCollider"}]),
            shape("WallRight", "Cube", "Materials/Gates/Bin", (0.95, 1.45, 0), (0.1, 1.0, 1.9),
                  extra=[{"type": "BoxCollider"}]),
            shape("Leg", "Cylinder", "Materials/Gates/Metal", (0, 0.42, 0), (0.3, 0.42, 0.3)),
            obj("Disposal", (0, 0.35, 0), components=[
                {"type": "GarbageDeactivator"},
                {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [1.8, 0.6, 1.8]}},
            ]),
        ]),
    ])
    root = obj("Year Gate", components=[
        {"type": "MultiYearGate", "fields": {"totalWeightNeed": 30, "animationSpeed": 0.6, "values": [2, 4, 6],
                                             "multiYearParts": [ref(60), ref(61), ref(62)]}},
        {"type": "Animator", "fields": {"controller": "Animations/Gates/YearGate"}},
    ], children=[frame] + lanes + [door, gauge, container])
    return {"template": root}


def year_gate_animation():
    controller = {"type": "AnimatorController", "fields": {"layers": [{
        "name": "Base", "weight": 1, "defaultState": "Open",
        # Speed 0: the gate sets the state's time itself every frame; it never plays on by itself.
        "states": [{"name": "Open", "clip": "Animations/Gates/YearGate/Open", "speed": 0}],
    }]}}
    clip = {"type": "AnimationClip", "fields": {"length": 1, "loop": False, "tracks": [
        {"path": "Door", "property": "LocalPosition", "keys": [[0, 0, 1.1, -0.25], [1, 0, 3.85, -0.25]]},
        {"path": "Gauge/Fill", "property": "LocalScale", "keys": [[0, 0.26, 0.02, 0.04], [1, 0.26, 3.3, 0.04]]},
        {"path": "Gauge/Fill", "property": "LocalPosition", "keys": [[0, 0, 0.52, -0.01], [1, 0, 2.16, -0.01]]},
    ]}}
    return controller, clip


# ---- a preview scene: a year gate fed by pieces lying in its intake ---------------------------------
def year_gate_preview():
    objs = [
        obj("Main Camera", (1.6, 8.5, -19), (17, 0, 0), tag="MainCamera",
            components=[{"type": "Camera", "fields": {"fieldOfView": 60, "clearFlags": "Skybox"}}]),
        obj("Sun", rotation=(50, -30, 0), components=[{"type": "Light", "fields": {
            "color": [1, 0.96, 0.88], "intensity": 1.05, "shadows": "Soft", "shadowDistance": 40}}]),
        obj("Lighting", components=[{"type": "RenderSettings", "fields": {"ambientLight": [0.45, 0.48, 0.56]}}]),
        shape("Road", "Cube", "Materials/Run/Road", (0, -0.05, -5), (8, 0.1, 40)),
        shape("GrassLeft", "Cube", "Materials/Run/Grass", (-14, -0.1, -5), (20, 0.1, 40)),
        shape("GrassRight", "Cube", "Materials/Run/Grass", (16, -0.1, -5), (20, 0.1, 40)),
        shape("Band", "Cube", "Materials/Run/Band", (BAND_X, 0.3, -5), (1.4, 0.25, 40)),
        {"template": YEAR_GATE_TEMPLATE, "name": "Year Gate", "position": [0, 0, 0],
         "overrides": [{"type": "MultiYearGate", "fields": {"values": [1, 2, 4], "totalWeightNeed": 120}}]},
    ]
    for i in range(8):
        objs.append(obj("Piece", (BAND_X, 0.65, -2.5 - i * 1.9), (0, i * 23, 0), (0.5, 0.3, 0.5), layer=8,
                        components=mesh("Cylinder", "Materials/Run/Trunk") + [
                            {"type": "BoxCollider", "fields": {"isTrigger": True}},
                            {"type": "Rigidbody", "fields": {"isKinematic": True}},
                            {"type": "CurveMover"},
                            {"type": "ScaleAnimation", "fields": {"scaleCurve": [[0, 1], [0.3, 0]]}},
                            {"type": "GarbageCollector", "fields": {"Amount": 10, "pipeScale": [0.35, 0.2, 0.35]}},
                        ]))
    return {"name": "YearGatePreview", "objects": objs}


def main():
    out = Output()
    for name, m in MATERIALS.items():
        out.add(name + ".json", m)
    out.add(GATE_TEMPLATE + ".json", gate_template())
    out.add(YEAR_GATE_TEMPLATE + ".json", year_gate_template(pipe=True))
    out.add(YEAR_GATE_BIN_TEMPLATE + ".json", year_gate_template(pipe=False))
    controller, clip = year_gate_animation()
    out.add("Animations/Gates/YearGate.json", controller)
    out.add("Animations/Gates/YearGate/Open.json", clip)
    out.add("Scenes/YearGatePreview.json", year_gate_preview())

    return out.finish()


if __name__ == "__main__":
    sys.exit(main())
