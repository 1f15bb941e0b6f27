#!/usr/bin/env python3
"""A copy of the game's assets whose levels end in a small house, for the autoplay's whole-level
tests while the shipped levels leave their end field empty: every level's EndField gets the
end-game director with one six-piece wooden house (in the first pass and the loop) and a plain
numbered block. Everything else is linked to the real assets, unchanged.

usage: autoplay_house_assets.py ASSETS OUT   (OUT/assets is made afresh)"""
import glob
import json
import os
import shutil
import sys

src, out = os.path.abspath(sys.argv[1]), os.path.join(sys.argv[2], "assets")
shutil.rmtree(out, ignore_errors=True)
os.makedirs(os.path.join(out, "Templates", "Houses"))
os.makedirs(os.path.join(out, "Levels"))
for name in os.listdir(src):
    if name not in ("Levels", "Templates"):
        os.symlink(os.path.join(src, name), os.path.join(out, name))
for name in os.listdir(os.path.join(src, "Templates")):
    os.symlink(os.path.join(src, "Templates", name), os.path.join(out, "Templates", name))


def cube(name, position, material, extra=()):
    return {"name": name, "position": position,
            "components": [{"type": "MeshFilter", "fields": {"mesh": "Cube"}},
                           {"type": "MeshRenderer", "fields": {"materials": [material]}}, *extra]}


pieces = [cube(f"Piece{i}", [i % 3 - 1, 0.5 + i // 3, 0], "Materials/Run/Post",
               [{"type": "HousePiece", "fields": {"_sourceType": "Tree"}}]) for i in range(6)]
house = {"template": {"name": "House", "components": [{"type": "House", "fields": {"levelArray": [1]}}],
                      "children": [{"name": "Walls", "components": [{"type": "HousePieceParent"}],
                                    "children": pieces}]}}
with open(os.path.join(out, "Templates", "Houses", "Small.json"), "w") as f:
    json.dump(house, f, indent=1)

block = cube("Block", [0, 0.5, 0], "Materials/Run/Post",
             [{"type": "BoxCollider", "fields": {"isTrigger": True}}, {"type": "Block", "id": 9001}])
block["active"] = False
levels = glob.glob(os.path.join(src, "Levels", "*.json"))
for path in levels:
    with open(path) as f:
        level = json.load(f)
    for group in level["template"]["children"]:
        if group.get("name") == "EndField":
            group["components"] = [{"type": "EndGame", "fields": {
                "houses": ["Templates/Houses/Small"], "loopHouses": ["Templates/Houses/Small"],
                "housePosition": [0, 0, 112], "endGameItem": {"ref": 9001}}}]
            group["children"] = [block, {"name": "Hole", "position": [0, 0, 108],
                                         "components": [{"type": "HoleCenter"}]}]
    with open(os.path.join(out, "Levels", os.path.basename(path)), "w") as f:
        json.dump(level, f, indent=1)
if not levels:
    sys.exit("no level templates under " + src)
