#!/usr/bin/env python3
"""Writes the construction site's content: assets/Scenes/Construction.json and, under
assets/Templates/Construction/, its materials, settings assets and the paint blob template. Run it
after changing the building:
    python3 scripts/site/make_site.py            # rewrite everything it owns under assets/
    python3 scripts/site/make_site.py --check    # exit 1 when a written file would change
Everything is built from primitive meshes; the numbers below are the building's layout."""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from content.builders import ref  # noqa: E402
from content.output import Output  # noqa: E402

PREFIX = "Templates/Construction/"

_next_id = [1000]


def new_id():
    _next_id[0] += 1
    return _next_id[0]


OUT = Output()
write = OUT.add


# ---- materials -------------------------------------------------------------------------------
MATERIALS = {
    "Grass": [0.42, 0.72, 0.33], "Dirt": [0.62, 0.48, 0.33], "Path": [0.83, 0.77, 0.64],
    "Stone": [0.62, 0.63, 0.66], "StoneDark": [0.48, 0.49, 0.53],
    "Brick1": [0.74, 0.33, 0.24], "Brick2": [0.80, 0.40, 0.28], "Brick3": [0.66, 0.28, 0.22], "Brick4": [0.86, 0.50, 0.36],
    "Wood": [0.72, 0.52, 0.32], "WoodDark": [0.50, 0.34, 0.20], "Metal": [0.55, 0.60, 0.68], "MetalDark": [0.34, 0.38, 0.45],
    "Roof1": [0.30, 0.45, 0.70], "Roof2": [0.78, 0.30, 0.28], "Roof3": [0.30, 0.58, 0.42],
    "PaintCream": [0.98, 0.90, 0.72], "PaintMint": [0.62, 0.88, 0.78], "PaintSky": [0.64, 0.80, 0.96],
    "Trunk": [0.45, 0.30, 0.18], "Leaves1": [0.28, 0.62, 0.30], "Leaves2": [0.36, 0.70, 0.28], "Leaves3": [0.22, 0.54, 0.34],
    "Flower1": [0.96, 0.42, 0.52], "Flower2": [0.99, 0.84, 0.30], "Flower3": [0.70, 0.52, 0.95],
    "Hole": [0.10, 0.09, 0.12], "HoleRing": [0.95, 0.75, 0.20], "Fence": [0.95, 0.94, 0.90], "Crane": [0.98, 0.74, 0.16],
}


def write_materials():
    for name, rgb in MATERIALS.items():
        fields = {"color": rgb + [1]}
        write(PREFIX + "Materials/" + name + ".json", {"type": "Material", "fields": fields})
    write(PREFIX + "Materials/Glass.json",
          {"type": "Material", "fields": {"color": [0.62, 0.85, 0.98, 0.55], "blendMode": "Transparent"}})
    write(PREFIX + "Materials/PaintBlob.json",
          {"type": "Material", "fields": {"color": [0.98, 0.90, 0.72, 1], "emission": [0.25, 0.22, 0.15, 1]}})


def mat(name):
    return PREFIX + "Materials/" + name


# ---- objects ---------------------------------------------------------------------------------
def obj(name, pos=None, rot=None, scale=None, components=None, children=None, oid=None, active=True, layer=None):
    o = {"name": name}
    if oid is not None:
        o["id"] = oid
    if not active:
        o["active"] = False
    if layer is not None:
        o["layer"] = layer
    if pos is not None:
        o["position"] = [round(v, 4) for v in pos]
    if rot is not None:
        o["rotation"] = [round(v, 4) for v in rot]
    if scale is not None:
        o["scale"] = [round(v, 4) for v in scale]
    o["components"] = components or []
    o["children"] = children or []
    return o


def comp(type_, fields=None, cid=None):
    c = {"type": type_}
    if fields:
        c["fields"] = fields
    if cid is not None:
        c["id"] = cid
    return c


def mesh(name, mesh_name, material, pos=None, rot=None, scale=None, rid=None, shadows=True):
    return obj(name, pos, rot, scale, [comp("MeshFilter", {"mesh": mesh_name}),
                                       comp("MeshRenderer", {"materials": [mat(material)], "castShadows": shadows}, rid)])


def metal_piece(name, mesh_name, material, pos, scale, rot=None):
    """A metal piece flies itself into place: the piece is its own visual, without a jump target."""
    rid = new_id()
    return obj(name, pos, rot, scale, [comp("MeshFilter", {"mesh": mesh_name}),
                                       comp("MeshRenderer", {"materials": [mat(material)]}, rid),
                                       comp("ConstructResource", {"_renderers": [ref(rid)], "_resourceType": "Metal"})])


def paint_spot(name, pos):
    """Paint shows as the colour it gives the walls: the piece is the point a paint blob flies to."""
    return obj(name, pos, components=[comp("ConstructResource", {"_renderers": [], "_resourceType": "Paint"})])


def piece(name, kind, mesh_name, material, pos, scale, rot=None, painter=None, collider=False):
    """A placeable piece: the piece object at its place, its visual as the first child (the part that
    jumps in). A painter piece carries its own box collider so that paint blobs find it."""
    rid = new_id()
    vid = new_id()
    visual = mesh("Visual", mesh_name, material, scale=scale, rid=rid)
    visual["id"] = vid
    comps = [comp("ConstructResource", {"_renderers": [ref(rid)], "_resourceType": kind, "_jumpTarget": ref(vid)})]
    if painter:
        comps.append(comp("Painter", {"_paintedMaterial": mat(painter)}))
    if painter or collider:
        comps.append(comp("BoxCollider", {"size": scale}))
    return obj(name, pos, rot, None, comps, [visual])


# ---- the building -----------------------------------------------------------------------------
W, D = 4.0, 3.0           # footprint
FLOOR_H = 1.2             # three rows of wall blocks
ROW_H = 0.4
WALL_T = 0.3
BASE = 0.3                # foundation height
PAINTS = ["PaintCream", "PaintMint", "PaintSky"]


def floor_object(index, y0):
    paint = PAINTS[index % len(PAINTS)]
    children = []
    # Wood: the floor's planks.
    planks = []
    for k in range(5):
        z = -D / 2 + 0.3 + k * (D - 0.6) / 4
        planks.append(piece("Plank %d" % k, "Wood", "Cube", "Wood" if k % 2 == 0 else "WoodDark",
                            [0, y0 + 0.06, z], [W + 0.3, 0.12, (D - 0.2) / 5 + 0.02]))
    children.append(obj("Planks", children=planks))
    # Metal: corner columns.
    columns = []
    for k, (sx, sz) in enumerate([(-1, -1), (1, -1), (1, 1), (-1, 1)]):
        columns.append(metal_piece("Column %d" % k, "Cube", "MetalDark",
                                   [sx * (W / 2), y0 + 0.12 + FLOOR_H / 2, sz * (D / 2)], [0.36, FLOOR_H, 0.36]))
    children.append(obj("Columns", children=columns))
    # Brick: wall blocks row by row, with window gaps in the middle row; glass fills the gaps.
    bricks, glass, paints = [], [], []
    wall_y = y0 + 0.12
    for row in range(3):
        y = wall_y + ROW_H * (row + 0.5)
        for side, (axis, fixed, length, count) in enumerate(
                [("x", -D / 2, W, 4), ("z", W / 2, D - 0.36, 3), ("x", D / 2, W, 4), ("z", -W / 2, D - 0.36, 3)]):
            for c in range(count):
                window = row == 1 and ((count == 4 and c in (1, 2)) or (count == 3 and c == 1))
                along = -length / 2 + length / count * (c + 0.5)
                if axis == "x":
                    pos = [along, y, fixed]
                    size = [length / count - 0.02, ROW_H - 0.02, WALL_T]
                else:
                    pos = [fixed, y, along]
                    size = [WALL_T, ROW_H - 0.02, length / count - 0.02]
                if window:
                    gsize = [s if s != WALL_T else 0.08 for s in size]
                    glass.append(piece("Window %d-%d" % (side, c), "Glass", "Cube", "Glass", pos, gsize))
                else:
                    bricks.append(piece("Brick %d-%d-%d" % (row, side, c), "Brick", "Cube", "Brick1", pos, size,
                                        painter=paint))
    children.append(obj("Walls", components=[comp("BrickMaterialRandomizer", {"_materials": [
        mat("Brick1"), mat("Brick2"), mat("Brick3"), mat("Brick4")]})], children=bricks))
    children.append(obj("Windows", children=glass))
    # Paint: splashes on the faces of the walls, reached by flying paint blobs.
    mid = wall_y + FLOOR_H / 2
    spots = [[-1.0, mid, -D / 2 - 0.17], [1.0, mid, -D / 2 - 0.17], [W / 2 + 0.17, mid, 0], [1.0, mid, D / 2 + 0.17],
             [-1.0, mid, D / 2 + 0.17], [-W / 2 - 0.17, mid, 0]]
    for k, p in enumerate(spots):
        paints.append(paint_spot("Splash %d" % k, p))
    children.append(obj("Paint", children=paints))
    return obj("Floor %d" % (index + 1), components=[comp("Floor")], children=children)


def foundation():
    stones = []
    k = 0
    for ix in range(3):
        for iz in range(2):
            x = -W / 2 + (W + 0.4) / 3 * (ix + 0.5) - 0.2
            z = -D / 2 + (D + 0.4) / 2 * (iz + 0.5) - 0.2
            stones.append(piece("Stone %d" % k, "Stone", "Cube", "Stone" if k % 2 == 0 else "StoneDark",
                                [x, BASE / 2, z], [(W + 0.4) / 3 - 0.03, BASE, (D + 0.4) / 2 - 0.03]))
            k += 1
    stones.append(piece("Step 0", "Stone", "Cube", "StoneDark", [0, 0.1, -D / 2 - 0.45], [1.2, 0.2, 0.5]))
    stones.append(piece("Step 1", "Stone", "Cube", "Stone", [0, 0.05, -D / 2 - 0.85], [1.4, 0.1, 0.4]))
    return obj("Foundation", children=stones)


def roof_object(y0):
    children = []
    ridge = 1.1
    eave = D / 2 + 0.3
    beams = [piece("Ridge", "Wood", "Cube", "WoodDark", [0, y0 + ridge, 0], [W + 0.5, 0.16, 0.16]),
             piece("Eave F", "Wood", "Cube", "WoodDark", [0, y0 + 0.05, -eave], [W + 0.5, 0.14, 0.14]),
             piece("Eave B", "Wood", "Cube", "WoodDark", [0, y0 + 0.05, eave], [W + 0.5, 0.14, 0.14]),
             piece("Gable L", "Wood", "Cube", "Wood", [-W / 2, y0 + ridge / 2, 0], [0.16, ridge, 0.16]),
             piece("Gable R", "Wood", "Cube", "Wood", [W / 2, y0 + ridge / 2, 0], [0.16, ridge, 0.16])]
    children.append(obj("Beams", children=beams))
    panels = []
    slope = math.degrees(math.atan2(ridge, eave))
    length = math.hypot(ridge, eave) + 0.1
    for s in (-1, 1):
        for k in range(4):
            x = -W / 2 - 0.25 + (W + 0.5) / 4 * (k + 0.5)
            p = metal_piece("Panel %s%d" % ("F" if s < 0 else "B", k), "Cube", "Roof1",
                            [x, y0 + ridge / 2 + 0.1, s * eave / 2], [(W + 0.5) / 4 - 0.03, 0.1, length],
                            rot=[s * slope, 0, 0])
            # The roof takes its colour from the building's colour scheme.
            p["components"].append(comp("PaintMaterialShifter", {"_renderer": ref(p["components"][1]["id"]),
                                                                 "_paintMaterial": PREFIX + "RoofColours"}))
            panels.append(p)
    children.append(obj("RoofPanels", children=panels))
    chimney = [piece("Chimney %d" % k, "Brick", "Cube", "Brick3", [1.2, y0 + 0.7 + k * 0.4, 0.7], [0.5, 0.38, 0.5])
               for k in range(3)]
    children.append(obj("Chimney", children=chimney))
    return obj("Roof", components=[comp("Floor")], children=children)


def building():
    floors = [floor_object(i, BASE + i * (FLOOR_H + 0.12)) for i in range(3)]
    floors[0]["children"].insert(0, foundation())
    roof_y = BASE + 3 * (FLOOR_H + 0.12)
    roof = roof_object(roof_y)
    roof_id = new_id()
    roof["components"][0]["id"] = roof_id
    holder = comp("ConstructionDataHolder", {"_brickAmount": 10, "_paintAmount": 3})
    constructor = comp("Constructor", {"_roofFloor": ref(roof_id), "_roofIndex": 2,
                                        "_resourceQueue": PREFIX + "SiteQueue", "_resourcePrice": PREFIX + "SitePrices",
                                        "_camDelay": 3, "_isThereAnyBrick": True})
    return obj("Building", pos=[0, 0, 0], components=[
        constructor, holder, comp("Ardenvale.Saving.SaveableEntity", {"uniqueIdentifier": "site-building"}),
        comp("ConstructionCenter"), comp("PaintMaterialIndexer", {"_paintIndex": 0})],
        children=floors + [roof])


# ---- surroundings -----------------------------------------------------------------------------
def tree(name, pos, seed):
    leaves = mesh("Leaves", "Sphere", "Leaves1", pos=[0, 1.5, 0], scale=[1.3, 1.2, 1.3])
    leaves["components"].append(comp("RandomMaterial", {"materialArray": [
        {"index": 0, "materials": [mat("Leaves1"), mat("Leaves2"), mat("Leaves3")]}]}))
    return obj(name, pos, components=[comp("RandomScale", {"minScale": [0.8, 0.8, 0.8], "maxScale": [1.25, 1.35, 1.25]}),
                                      comp("RandomRotation", {"minRotation": [0, 0, 0], "maxRotation": [0, 180, 0]})],
               children=[mesh("Trunk", "Cylinder", "Trunk", pos=[0, 0.5, 0], scale=[0.25, 0.5, 0.25]), leaves])


def flower_bed(name, pos):
    variants = [mesh("Flower %d" % k, "Sphere", "Flower%d" % (k + 1), pos=[0, 0.12, 0], scale=[0.22, 0.22, 0.22])
                for k in range(3)]
    return obj(name, pos, components=[comp("RandomPicker", {"pickFromChilds": True})], children=variants)


def fence():
    posts = []
    k = 0
    for x in [-4.5 + i * 1.0 for i in range(10)]:
        posts.append(mesh("Post %d" % k, "Cube", "Wood", pos=[x, 0.3, 4.2], scale=[0.12, 0.6, 0.12]))
        k += 1
    rail = mesh("Rail", "Cube", "Wood", pos=[0, 0.45, 4.2], scale=[9.2, 0.08, 0.06])
    return obj("Fence", components=[comp("ChildrenMaterial", {"_material": mat("Fence")})], children=posts + [rail])


def crane(hole_id):
    jib = obj("Jib", pos=[0, 6.4, 0], components=[comp("LookAtTarget", {"target": ref(hole_id), "y": True,
                                                                         "smooth": True, "speed": 1.5})],
              children=[mesh("Arm", "Cube", "Crane", pos=[0, 0, 1.8], scale=[0.3, 0.3, 5.0]),
                        mesh("Counter", "Cube", "MetalDark", pos=[0, -0.2, -1.2], scale=[0.7, 0.6, 0.8]),
                        mesh("Cable", "Cylinder", "MetalDark", pos=[0, -1.2, 3.8], scale=[0.03, 1.2, 0.03]),
                        mesh("Hook", "Cube", "Crane", pos=[0, -2.4, 3.8], scale=[0.3, 0.2, 0.3])])
    return obj("Crane", pos=[-3.6, 0, 2.6], children=[
        mesh("Base", "Cube", "MetalDark", pos=[0, 0.2, 0], scale=[1.0, 0.4, 1.0]),
        mesh("Mast", "Cube", "Crane", pos=[0, 3.2, 0], scale=[0.35, 6.2, 0.35]),
        mesh("Cab", "Cube", "Crane", pos=[0.3, 6.0, 0], scale=[0.6, 0.5, 0.6]), jib])


def look_rotation(frm, to):
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = math.degrees(math.atan2(-dy, math.hypot(dx, dz)))
    return [pitch, yaw, 0]


def vcam(name, pos, look, fov, active):
    return obj(name, pos, look_rotation(pos, look), components=[comp("VirtualCamera", {"fieldOfView": fov})],
               active=active)


# ---- UI --------------------------------------------------------------------------------------
def rect(anchor_min, anchor_max, pivot, pos, size):
    return comp("RectTransform", {"anchorMin": anchor_min, "anchorMax": anchor_max, "pivot": pivot,
                                  "anchoredPosition": pos, "sizeDelta": size})


def text(value, size, color=None, extra=None):
    fields = {"text": value, "fontSize": size, "color": color or [1, 1, 1, 1], "alignment": "MiddleCenter",
              "fontStyle": "Bold", "horizontalOverflow": "Overflow", "verticalOverflow": "Overflow"}
    return [comp("Text", fields), comp("Outline", {"effectColor": [0, 0, 0, 0.45], "effectDistance": [2, -2]})]


def counter(name, sprite, kind, x, y, tint=None):
    return obj(name, layer=5, components=[rect([0, 1], [0, 1], [0, 0.5], [x, y], [208, 60]),
                                          comp("Image", {"color": [0.05, 0.08, 0.14, 0.55], "cornerRadius": 30.0,
                                                         "raycastTarget": False})],
               children=[obj("Icon", layer=5, components=[rect([0, 0.5], [0, 0.5], [0.5, 0.5], [30, 0], [62, 62]),
                                                          comp("Image", {"color": tint or [1, 1, 1, 1],
                                                                         "cornerRadius": 0, "raycastTarget": False,
                                                                         "sprite": sprite})]),
                         obj("Amount", layer=5, components=[rect([0, 0], [1, 1], [0.5, 0.5], [40, 0], [-80, 0])] +
                             text("0", 38)[:1] + [comp("SiteCounter", {"shows": "Stock", "resourceType": kind})])])


def button(name, label, color, pos, size, door_id):
    radius = size[1] / 2
    return obj(name, layer=5, components=[rect([0.5, 0], [0.5, 0], [0.5, 0.5], pos, size),
                                          comp("ButtonScript", {"buttonText": label, "color": color,
                                                                "outlineColor": [1, 1, 1, 1],
                                                                "onClick": [{"target": ref(door_id),
                                                                             "method": "BackToMenu"}]})],
               children=[obj("pivot", layer=5, components=[rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])], children=[
                   obj("outline", layer=5, components=[rect([0, 0], [1, 1], [0.5, 0.5], [0, -3], [8, 10]),
                                                       comp("Image", {"color": [1, 1, 1, 1], "cornerRadius": radius + 4,
                                                                      "raycastTarget": False})]),
                   obj("back", layer=5, components=[rect([0, 0], [1, 1], [0.5, 0.5], [0, -7], [0, 0]),
                                                    comp("Image", {"color": [0.2, 0.2, 0.2, 1], "cornerRadius": radius,
                                                                   "raycastTarget": False})]),
                   obj("front", layer=5, components=[rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                                                     comp("Image", {"color": color, "cornerRadius": radius,
                                                                    "raycastTarget": True})]),
                   obj("text", layer=5, components=[rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])] +
                       text(label, 46))])])


def canvas(door_id):
    stats = obj("Stats", layer=5, components=[rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                                              comp("PanelTypeHolder", {"panelType": "stats"})], children=[
        counter("Brick", "Sprites/brick", "Brick", 20, -56),
        counter("Wood", "Sprites/wood", "Wood", 256, -56),
        counter("Stone", "Sprites/stone", "Stone", 492, -56),
        counter("Metal", "Sprites/metal", "Metal", 20, -128),
        counter("Glass", "Sprites/glass", "Glass", 256, -128),
        counter("Paint", "Sprites/paint", "Paint", 492, -128),
    ])
    progress = obj("Progress", layer=5, components=[rect([0.5, 1], [0.5, 1], [0.5, 0.5], [0, -230], [520, 80]),
                                                    comp("Image", {"color": [0.05, 0.08, 0.14, 0.55],
                                                                   "cornerRadius": 40.0, "raycastTarget": False})],
                   children=[obj("Label", layer=5, components=[rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0])] +
                                 text("0%", 48, [1, 0.86, 0.35, 1])[:1] + [comp("SiteCounter", {"shows": "Progress"})])])
    title = obj("Title", layer=5, components=[rect([0.5, 1], [0.5, 1], [0.5, 0.5], [0, -300], [700, 60])] +
                text("BUILD YOUR HOUSE", 40))
    # Tells the player once when the site or the progress cannot be saved; hidden otherwise.
    notice_text = new_id()
    notice = obj("Notice", layer=5, components=[
        rect([0.5, 1], [0.5, 1], [0.5, 0.5], [0, -400], [660, 92]),
        comp("Image", {"color": [0.55, 0.12, 0.1, 0.85], "cornerRadius": 22, "raycastTarget": False}),
        comp("ProgressNotice", {"label": ref(notice_text)})], children=[
        obj("Text", layer=5, oid=notice_text, components=[
            rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [-36, -16]),
            comp("Text", {"text": "", "fontSize": 21, "color": [1, 1, 1, 1], "alignment": "MiddleCenter",
                          "horizontalOverflow": "Wrap", "verticalOverflow": "Overflow"})])])
    menu = obj("Site", layer=5, components=[rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                                           comp("PanelTypeHolder", {"panelType": "menu"})], children=[
        progress, title, notice,
        obj("Hint", layer=5, components=[rect([0.5, 0], [0.5, 0], [0.5, 0.5], [0, 250], [700, 100])] +
            text("HOLD TO BUILD", 34) + [comp("SiteCounter", {"shows": "Hint"})])])
    always = obj("AlwaysOpen", layer=5, components=[rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
                                                   comp("PanelTypeHolder", {"panelType": "alwaysOpen"})], children=[
        button("Back", "MENU", [0.25, 0.55, 0.85, 1], [0, 120], [340, 110], door_id)])
    return obj("Canvas", layer=5, components=[comp("Canvas", {"renderMode": "ScreenSpaceOverlay"}),
                                              comp("CanvasScaler"), comp("CanvasModifier"), comp("PanelManager")],
               children=[stats, menu, always])


def scene():
    hole_id = new_id()
    door_id = new_id()
    cam_pos = [7.2, 7.8, -10.5]
    look = [0, 2.6, 0]
    objects = [
        obj("Main Camera", cam_pos, look_rotation(cam_pos, look), components=[
            comp("Camera", {"fieldOfView": 60, "clearFlags": "Skybox"}), comp("CameraBrain")]),
        obj("Sun", rot=[48, -35, 0], components=[comp("Light", {"color": [1, 0.96, 0.88], "intensity": 1.05,
                                                                 "shadows": "Soft", "shadowDistance": 40})]),
        obj("Lighting", components=[comp("RenderSettings", {"ambientLight": [0.48, 0.5, 0.58], "fog": True,
                                                             "fogStartDistance": 30, "fogEndDistance": 90})]),
        obj("Lerps", components=[comp("LerpHandler")]),
        obj("Site", components=[comp("SiteDoor", cid=door_id)]),
        obj("Cameras", components=[comp("ConstructionVCamShifter", {"_children": [ref(9001), ref(9002), ref(9003)]})],
            children=[vcam("Wide", [11, 12, -17], [0, 2.0, 0], 60, True),
                      vcam("Hole", [6.8, 4.2, -8.2], [1.0, 1.4, -0.6], 60, False),
                      vcam("Work", cam_pos, look, 60, False)]),
        obj("Ground", components=[], children=[
            mesh("Grass", "Cube", "Grass", pos=[0, -0.25, 0], scale=[60, 0.5, 60]),
            mesh("Yard", "Cube", "Dirt", pos=[0, 0.005, 0], scale=[8.5, 0.02, 7.5]),
            mesh("Path", "Cube", "Path", pos=[0, 0.01, -7], scale=[1.6, 0.02, 7]),
            fence(), crane(hole_id),
            tree("Tree 1", [-6.5, 0, -2], 1), tree("Tree 2", [6.5, 0, 3], 2), tree("Tree 3", [-7, 0, 5], 3),
            tree("Tree 4", [8, 0, -6], 4), tree("Tree 5", [-9, 0, -8], 5), tree("Tree 6", [4.5, 0, 8], 6),
            flower_bed("Flowers 1", [-1.6, 0, -5]), flower_bed("Flowers 2", [1.6, 0, -5]),
            flower_bed("Flowers 3", [-1.6, 0, -6.2]), flower_bed("Flowers 4", [1.6, 0, -6.2]),
            flower_bed("Flowers 5", [-1.6, 0, -7.4]), flower_bed("Flowers 6", [1.6, 0, -7.4]),
        ]),
        obj("HoleParent", components=[comp("HoleParentSingleton")], children=[
            mesh("Pit", "Cylinder", "Hole", pos=[0, 0.02, 0], scale=[1.3, 0.02, 1.3], shadows=False),
            obj("Ring", pos=[0, 0.01, 0], scale=[1.6, 0.01, 1.6], components=[
                comp("MeshFilter", {"mesh": "Cylinder"}),
                comp("MeshRenderer", {"materials": [mat("HoleRing")], "castShadows": False}),
                comp("ColorChanger", {"changeAtStart": True, "getChildren": True, "speed": 0.5, "_startColor": [0.45, 0.35, 0.1, 1],
                                      "_targetColor": [1.0, 0.8, 0.25, 1]})]),
            obj("Hole", pos=[0, 0.2, 0], components=[comp("HolePoint")], oid=hole_id)]),
        obj("HoleSpot", pos=[3.6, 0, -1.9], components=[comp("HoleParentSetter")]),
        obj("PaintPool", components=[comp("PaintPool", {"_paint": PREFIX + "PaintBlob"})]),
        building(),
        obj("Feeder", components=[comp("SiteFeeder", {"_resourcePrice": PREFIX + "SitePrices"}),
                                  comp("Ardenvale.Saving.SaveableEntity", {"uniqueIdentifier": "site-feeder"})]),
        canvas(door_id),
        # Last, so that every capturable component has set itself up before the file is read.
        obj("Saving", components=[comp("Ardenvale.Saving.SavingSystem"), comp("Saving.SaveWrapper")]),
    ]
    # Camera children ids, fixed above.
    cams = objects[5]["children"]
    for c, i in zip(cams, (9001, 9002, 9003)):
        c["id"] = i
    return {"name": "Construction", "objects": objects}


def without_empty_lists(scene_doc):
    """The scene as written: an object without components or children leaves the key out."""
    def strip(o):
        for key in ("components", "children"):
            if key in o and not o[key]:
                del o[key]
        for c in o.get("children", []):
            strip(c)
        return o
    scene_doc["objects"] = [strip(o) for o in scene_doc["objects"]]
    return scene_doc


def main():
    write_materials()
    write(PREFIX + "SiteQueue.json", {"type": "ResourceQueue", "fields": {
        "_resourceTypes": ["Stone", "Wood", "Metal", "Brick", "Glass", "Paint"]}})
    write(PREFIX + "SitePrices.json", {"type": "ResourcePrice", "fields": {"_priceTags": [
        {"ResourceType": "Paint", "Price": 10}, {"ResourceType": "Brick", "Price": 1},
        {"ResourceType": "Wood", "Price": 1}, {"ResourceType": "Metal", "Price": 2},
        {"ResourceType": "Glass", "Price": 2}, {"ResourceType": "Stone", "Price": 1}]}})
    write(PREFIX + "RoofColours.json", {"type": "PaintMaterial", "fields": {
        "_materials": [mat("Roof1"), mat("Roof2"), mat("Roof3")]}})
    write(PREFIX + "PaintBlob.json", {"template": obj("PaintBlob", components=[
        comp("MeshFilter", {"mesh": "Sphere"}), comp("MeshRenderer", {"materials": [mat("PaintBlob")]}),
        comp("SphereCollider", {"radius": 1.5, "isTrigger": True}), comp("Rigidbody", {"isKinematic": True,
                                                                                      "useGravity": False}),
        comp("PaintTrigger")])})
    write("Scenes/Construction.json", without_empty_lists(scene()))


    return OUT.finish()


if __name__ == "__main__":
    sys.exit(main())
