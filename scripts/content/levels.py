"""The level descriptions: levels/build.txt lists them in play order, one file name a line (without
".json"; "#" starts a comment), and each levels/<name>.json describes one level. The n-th entry of
the list becomes "Level n": its template Levels/Level n, its scene Scenes/Level n, build index n."""
import json
import os

from content.builders import ROOT

LEVELS_DIR = os.path.join(ROOT, "levels")
BUILD_LIST = os.path.join(LEVELS_DIR, "build.txt")


class DescriptionError(SystemExit):
    pass


def fail(where, what):
    raise DescriptionError("%s: %s" % (os.path.relpath(where, ROOT), what))


def build_list(path=BUILD_LIST):
    if not os.path.exists(path):
        fail(path, "missing: the build list names every level description, one a line")
    names = []
    with open(path) as f:
        for number, line in enumerate(f, start=1):
            name = line.split("#", 1)[0].strip()
            if not name:
                continue
            if name in names:
                fail(path, "line %d names %r a second time; each level is listed once" % (number, name))
            names.append(name)
    if not names:
        fail(path, "lists no level; add the name of a description in levels/, one a line")
    return names


# key: (what it must be, whether it must be there)
KEYS = {
    "about": (str, False), "tutorial": (bool, False), "road": (list, True), "houses": (dict, True),
    "orderedBuild": (bool, False), "decoration": (dict, True), "speedZones": (list, False),
    "bumpers": (list, False), "spikes": (list, False), "gates": (list, False), "yearGate": (dict, False),
    "sources": (list, False), "director": (dict, False),
}
ENTRY_KEYS = {
    "speedZones": ("z", "length", "x", "width", "speed"),
    "bumpers": ("z", "x"),
    "spikes": ("z", "x", "damage"),
    "gates": ("name", "z", "x", "kind", "value"),
    "sources": ("kind", "x", "z"),
}


def check(path, d):
    if not isinstance(d, dict):
        fail(path, "a level description is one JSON object {\"road\": ..., \"houses\": ..., ...}")
    for key, value in d.items():
        if key not in KEYS:
            fail(path, "unknown key %r; the keys are %s" % (key, ", ".join(KEYS)))
        if not isinstance(value, KEYS[key][0]):
            fail(path, "%r must be a %s" % (key, KEYS[key][0].__name__))
    for key, (_, needed) in KEYS.items():
        if needed and key not in d:
            fail(path, "%r is missing" % key)
    for i, section in enumerate(d["road"]):
        if not (isinstance(section, list) and len(section) == 2 and section[0] in ("Game", "EndGame")
                and isinstance(section[1], (int, float)) and section[1] > 0):
            fail(path, "road[%d] must be [\"Game\" or \"EndGame\", a length above 0]" % i)
    if d["road"][-1][0] != "EndGame":
        fail(path, "the road must end with an \"EndGame\" section, where the house is built")
    for house, place in d["houses"].items():
        if not isinstance(place, int) or place < 1:
            fail(path, "houses[%r] must be the level's place in that house's list of levels, from 1" % house)
    for key in ("seed", "spacing"):
        if key not in d["decoration"]:
            fail(path, "decoration needs %r" % key)
    for key, needed in ENTRY_KEYS.items():
        for i, entry in enumerate(d.get(key, [])):
            if not isinstance(entry, dict) or any(k not in entry for k in needed):
                fail(path, "%s[%d] must be an object with %s" % (key, i, ", ".join(needed)))
    if "yearGate" in d and any(k not in d["yearGate"] for k in ("z", "values", "need")):
        fail(path, "yearGate needs z, values and need")
    return d


def load_all(directory=LEVELS_DIR):
    """[(name, description)] in build order."""
    out = []
    for name in build_list(os.path.join(directory, "build.txt")):
        path = os.path.join(directory, name + ".json")
        if not os.path.exists(path):
            fail(os.path.join(directory, "build.txt"),
                 "names %r, but %s is not there" % (name, os.path.relpath(path, ROOT)))
        with open(path) as f:
            try:
                d = json.load(f)
            except json.JSONDecodeError as e:
                fail(path, "not valid JSON (%s)" % e)
        out.append((name, check(path, d)))
    return out


def house_levels(levels):
    """{house name: its levelArray}: the build indices of the levels naming it, by their place."""
    places = {}
    for index, (name, d) in enumerate(levels, start=1):
        for house, place in d["houses"].items():
            places.setdefault(house, []).append((place, index, name))
    arrays = {}
    for house, entries in places.items():
        entries.sort()
        for (a, _, first), (b, _, second) in zip(entries, entries[1:]):
            if a == b:
                fail(os.path.join(LEVELS_DIR, second + ".json"),
                     "%s and %s both take place %d in %s's levels" % (first, second, a, house))
        arrays[house] = [index for _, index, _ in entries]
    return arrays


def road_length(d):
    return sum(length for _, length in d["road"])
