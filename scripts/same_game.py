#!/usr/bin/env python3
"""Checks that the content of this tree plays the same game as the content of another revision:
the autoplay plays both with the same seed and fixed time step, headless, and the state of every
object and the game's statics are compared at frames along the way and at the end (level reached,
money, materials, houses built). With --shots it also plays both in a window under Xvfb and
compares the pictures of some frames pixel by pixel. Only assets/ differs between the two plays:
both run this tree's executable.

    python3 scripts/same_game.py [--against main] [--build build] [--seed 7] [--levels 5]
        [--every 500] [--shots] [--keep DIR]

Exit status 0 when everything compared is the same, 1 when something differs (the first
differences are printed), 2 when a play could not run.
"""
import argparse
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
PLAY = ["--autoplay", "--fixed-dt", "0.0166667"]


def old_assets(rev, into):
    """The assets/ folder of a revision, written under `into`."""
    archive = subprocess.run(["git", "-C", ROOT, "archive", rev, "assets"], capture_output=True)
    if archive.returncode != 0:
        sys.exit("same_game: cannot read assets/ of %r: %s" % (rev, archive.stderr.decode().strip()))
    subprocess.run(["tar", "-x", "-C", into], input=archive.stdout, check=True)
    return os.path.join(into, "assets")


def play(exe, assets, args, extra, work, windowed=False):
    data = tempfile.mkdtemp(dir=work)
    cmd = [exe] + PLAY + ["--seed", str(args.seed), "--levels", str(args.levels), "--data-dir", data] + extra
    if windowed:
        cmd = ["xvfb-run", "-a", "-s", "-screen 0 720x1280x24"] + cmd + ["--window", "720x1280"]
    else:
        cmd.insert(1, "--headless")
    env = dict(os.environ, LUMBERLANE_ASSETS=assets)
    run = subprocess.run(cmd, env=env, capture_output=True, text=True)
    if run.returncode != 0:
        print("same_game: the play failed (%d): %s\n%s" % (run.returncode, " ".join(cmd), run.stderr[-2000:]))
        sys.exit(2)
    return [line for line in run.stderr.splitlines() if "Autoplay:" in line or "autoplay:" in line]


def summary(dump):
    save = dump["statics"].get("BA", {}).get("SaveData", {})
    values = {k: v.get("current") for k, v in save.get("gameValues", {}).items()}
    return {"frame": dump["frame"], "level": save.get("level"), "values": values,
            "houseIndex": save.get("houseIndex"), "houseSceneIndex": save.get("houseSceneIndex"),
            "houseRepeatCounter": save.get("houseRepeatCounter"), "firstLoopCompleted": save.get("firstLoopCompleted"),
            "upgrades": save.get("upgradeData")}


def differences(a, b, limit=8):
    """Where two dumps differ: object by object in hierarchy order, then the statics and the log."""
    found = []
    pa, pb = [o["path"] for o in a["objects"]], [o["path"] for o in b["objects"]]
    if pa != pb:
        i = next((i for i, (x, y) in enumerate(zip(pa, pb)) if x != y), min(len(pa), len(pb)))
        found.append("the objects differ from #%d: %s against %s (%d and %d objects)" %
                     (i, pa[i] if i < len(pa) else "-", pb[i] if i < len(pb) else "-", len(pa), len(pb)))
        return found
    for x, y in zip(a["objects"], b["objects"]):
        if x != y:
            keys = [k for k in x if x[k] != y.get(k)]
            found.append("%s: %s" % (x["path"], ", ".join(keys)))
            if len(found) >= limit:
                break
    for key in ("statics", "log", "activeScene"):
        if a.get(key) != b.get(key):
            found.append("the %s differ" % key)
    return found


def read_png(path):
    """(width, height, channels, rows of bytes) of an 8-bit, non-interlaced PNG."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, w = 8, b"", None
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, color = struct.unpack(">IIBB", body[:10])
            if depth != 8 or color not in (2, 6):
                raise ValueError("%s: only 8-bit RGB or RGBA pictures are compared" % path)
            ch = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw, rows, prev, stride = zlib.decompress(idat), [], bytearray(w * ch), w * ch
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - ch] if i >= ch else 0
            b, c = prev[i], prev[i - ch] if i >= ch else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, ch, rows


def pixel_differences(p, q):
    with open(p, "rb") as f, open(q, "rb") as g:
        if f.read() == g.read():
            return 0
    a, b = read_png(p), read_png(q)
    if a[:3] != b[:3]:
        return -1
    ch = a[2]
    return sum(1 for ra, rb in zip(a[3], b[3]) if ra != rb
               for i in range(0, len(ra), ch) if ra[i:i + ch] != rb[i:i + ch])


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--against", default="main", help="the revision whose assets/ is the reference")
    ap.add_argument("--build", default="build")
    ap.add_argument("--seed", type=int, default=7)
    ap.add_argument("--levels", type=int, default=5)
    ap.add_argument("--every", type=int, default=500, help="compare the state every this many frames")
    ap.add_argument("--shots", action="store_true", help="also compare windowed pictures (needs xvfb-run)")
    ap.add_argument("--keep", help="keep the pictures in this folder (old-N.png and new-N.png)")
    args = ap.parse_args()
    exe = os.path.join(ROOT, args.build, "bin", "lumberlane")
    if not os.path.exists(exe):
        sys.exit("same_game: %s is not built (scripts/build.sh %s)" % (exe, args.build))
    work = tempfile.mkdtemp(prefix="same_game.")
    try:
        sides = {"old": old_assets(args.against, work), "new": os.path.join(ROOT, "assets")}
        # The reference play's length sets the frames compared.
        end = os.path.join(work, "end.json")
        play(exe, sides["old"], args, ["--dump", end], work)
        with open(end) as f:
            frames = json.load(f)["frame"]
        marks = list(range(args.every, frames, args.every))
        lines, dumps = {}, {}
        for side, assets in sides.items():
            extra = ["--dump", os.path.join(work, "%s-end.json" % side)]
            for n in marks:
                extra += ["--dump-at", "%d:%s" % (n, os.path.join(work, "%s-%d.json" % (side, n)))]
            lines[side] = play(exe, assets, args, extra, work)
        failed = False
        for n in marks + ["end"]:
            with open(os.path.join(work, "old-%s.json" % n)) as f:
                a = json.load(f)
            with open(os.path.join(work, "new-%s.json" % n)) as f:
                b = json.load(f)
            diff = differences(a, b)
            print("frame %s: %s" % (a["frame"], "same state (%d objects)" % len(a["objects"]) if not diff else
                                    "DIFFERENT\n  " + "\n  ".join(diff)))
            failed |= bool(diff)
            if n == "end":
                sa, sb = summary(a), summary(b)
                print("end of play, %s: %s" % (args.against, json.dumps(sa)))
                print("end of play, this tree: %s" % json.dumps(sb))
                failed |= sa != sb
        if lines["old"] != lines["new"]:
            print("the autoplay's reports differ:\n  %s\n  against\n  %s" % (lines["old"], lines["new"]))
            failed = True
        else:
            print("autoplay: " + "; ".join(lines["new"]))
        if args.shots:
            shots = [frames * k // 8 for k in range(1, 8)]
            pictures = {}
            for side, assets in sides.items():
                extra = []
                for n in shots:
                    pictures[side, n] = os.path.join(args.keep or work, "%s-%d.png" % (side, n))
                    extra += ["--screenshot-at", "%d:%s" % (n, pictures[side, n])]
                if args.keep:
                    os.makedirs(args.keep, exist_ok=True)
                play(exe, assets, args, extra, work, windowed=True)
            for n in shots:
                there = [os.path.exists(pictures[side, n]) for side in ("old", "new")]
                if not all(there):
                    # A windowed play may end sooner than the headless one it was timed by.
                    print("picture of frame %d: %s" % (n, "not reached by either play" if not any(there) else
                                                       "taken by one play only"))
                    failed |= any(there)
                    continue
                d = pixel_differences(pictures["old", n], pictures["new", n])
                print("picture of frame %d: %s" % (n, "same pixels" if d == 0 else "%s pixels differ" % (
                    "all" if d < 0 else d)))
                failed |= d != 0
        print("DIFFERENT" if failed else "SAME GAME")
        return 1 if failed else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
