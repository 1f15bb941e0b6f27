#!/usr/bin/env python3
"""seeds.py ASSETS OUT: writes the content fuzzer's seeds and dictionary, made from the shipped content.

OUT/seeds/ gets the small shipped scenes as they are, a scene placing each template, and each small
template's object written inline in a scene and as the template of a scene placing it; OUT/dict gets the format's keys, every key and
component type the shipped content uses, every asset's name (the fuzzer's own scene "Scenes/Fuzz"
among them) and numbers at the edges of what a field holds. Made at each run, so they follow the
content as it changes.
"""
import json
import os
import sys

SMALL = 16 * 1024  # larger seeds slow every mutation of them down

FORMAT_KEYS = ["objects", "name", "id", "tag", "layer", "active", "position", "rotation", "scale",
               "components", "children", "template", "overrides", "path", "type", "enabled", "fields", "ref"]
NUMBERS = ["1e999", "-1e999", "1e39", "-1e39", "3.4028235e38", "1.7976931348623157e308", "4.9e-324", "-0",
           "0.5", "31", "32", "-1", "2147483648", "9223372036854775808", "18446744073709551616"]
TOKENS = ["{", "}", "[", "]", ":", ",", "null", "true", "false", "\"\"", "{\"ref\": 1}",
          "\"NaN\"", "\"Infinity\"", "\"#FF0000\"", "\"#FF000080\""]


def walk(value, keys, types):
    if isinstance(value, dict):
        for k, v in value.items():
            keys.add(k)
            if k == "type" and isinstance(v, str):
                types.add(v)
            walk(v, keys, types)
    elif isinstance(value, list):
        for v in value:
            walk(v, keys, types)


def quoted(text):
    return json.dumps(text)


def main():
    assets, out = sys.argv[1], sys.argv[2]
    seeds = os.path.join(out, "seeds")
    os.makedirs(seeds, exist_ok=True)
    keys, types, names = set(FORMAT_KEYS), set(), {"Scenes/Fuzz"}
    count = 0

    def seed(tag, doc):
        nonlocal count
        with open(os.path.join(seeds, f"{tag}.json"), "w") as f:
            json.dump(doc, f, separators=(",", ":"))
        count += 1

    for folder, _, files in sorted(os.walk(assets)):
        for file in sorted(files):
            if not file.endswith(".json"):
                continue
            path = os.path.join(folder, file)
            name = os.path.relpath(path, assets)[: -len(".json")]
            names.add(name)
            try:
                with open(path) as f:
                    doc = json.load(f)
            except (OSError, ValueError):
                continue
            walk(doc, keys, types)
            tag = name.replace("/", "_").replace(" ", "_")
            small = os.path.getsize(path) <= SMALL
            if isinstance(doc, dict) and "objects" in doc and small:
                seed("scene_" + tag, doc)
            elif isinstance(doc, dict) and isinstance(doc.get("template"), dict):
                seed("place_" + tag, {"objects": [{"template": name, "position": [0, 0, 1]}]})
                if small:
                    seed("inline_" + tag, {"objects": [doc["template"]]})
                    # The fuzzer's scene is a template too when it has one: placing "Scenes/Fuzz"
                    # then reads the input itself as a template.
                    seed("both_" + tag, {"objects": [{"template": name}], "template": doc["template"]})

    # The input placing itself as a template: its template part is what the fuzzer's scene brings in.
    seed("self", {"objects": [{"template": "Scenes/Fuzz"}], "template": {"name": "Fuzz", "children": [{}]}})

    with open(os.path.join(out, "dict"), "w") as f:
        words = sorted({quoted(k) for k in keys} | {quoted(t) for t in types} | {quoted(n) for n in names})
        for i, word in enumerate(words + NUMBERS + TOKENS):
            f.write(f"w{i}={quoted(word)}\n")
    print(f"seeds.py: {count} seeds, {len(words) + len(NUMBERS) + len(TOKENS)} dictionary words")


if __name__ == "__main__":
    main()
