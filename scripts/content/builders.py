"""Small builders for the JSON the engine loads: objects, components, meshes, materials, UI rects.

Field order is part of the output (the files are compared byte for byte by --check), so keep the
order in which each builder adds its keys."""
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

CENTRE = (0.5, 0.5)


class Ids:
    """Hands out object ids one after another, from start + 1."""

    def __init__(self, start=100):
        self.next = start

    def __call__(self):
        self.next += 1
        return self.next


def r4(v):
    return [round(x, 4) for x in v]


def ref(i):
    return {"ref": i}


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, **extra):
    o = {"name": name}
    if position is not None:
        o["position"] = r4(position)
    if rotation is not None:
        o["rotation"] = r4(rotation)
    if scale is not None:
        o["scale"] = r4(scale)
    for k, v in extra.items():
        o[k] = v
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(name, material, shadows=True):
    """The MeshFilter and MeshRenderer of a primitive mesh with one material."""
    r = {"type": "MeshRenderer", "fields": {"materials": [material]}}
    if not shadows:
        r["fields"]["castShadows"] = False
    return [{"type": "MeshFilter", "fields": {"mesh": name}}, r]


def shape(name, mesh_name, material, position, scale, rotation=None, shadows=True, extra=None, **kw):
    """An object that is one primitive mesh, with optional further components."""
    return obj(name, position, rotation, scale, mesh(mesh_name, material, shadows) + (extra or []), **kw)


def material(color, texture=None, scale=None, emission=None, lit=True, blend=None):
    """A material asset; an RGB colour gets alpha 1, the emission always does."""
    f = {"color": list(color) + ([1] if len(color) == 3 else [])}
    if texture:
        f["mainTexture"] = texture
    if scale:
        f["mainTextureScale"] = list(scale)
    if emission:
        f["emission"] = list(emission) + [1]
    if not lit:
        f["lit"] = False
    if blend:
        f["blendMode"] = blend
    return {"type": "Material", "fields": f}


def rect(anchor, pos, size, pivot=CENTRE):
    """A RectTransform anchored at one point of its parent."""
    return {"type": "RectTransform", "fields": {"anchorMin": list(anchor), "anchorMax": list(anchor),
                                                "pivot": list(pivot), "anchoredPosition": list(pos),
                                                "sizeDelta": list(size)}}
