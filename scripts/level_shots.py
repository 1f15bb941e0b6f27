#!/usr/bin/env python3
"""Windowed screenshots of every shipped level, played by the autoplay: for each level its run, its
year gate (where the level has one), its block field, its house being built and its end panel.

One headless play of the whole season gives the progress record each level starts from. Each level
is then played on its own from that record, several levels at a time, each under its own Xvfb: the
autoplay's play repeats exactly with a fixed time step and seed, so each moment's frame is found
first in one windowed run (dumped every few frames), and a second windowed run of the same play
keeps the picture of every moment's frame.

    python3 scripts/level_shots.py [--build build] [--out docs/screenshots/levels] [--levels N]
        [--jobs 3] [--size 720x1280] [--step 10]

--levels defaults to every level in levels/build.txt. Where pngquant is installed (Debian package
pngquant) the pictures are stored with a 256-colour palette, about a quarter of the size and not told
apart by eye; pass --full-colour to keep them as drawn.
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile

PLAY = ["--autoplay", "--fixed-dt", "0.0166667", "--seed", "1"]


def summary(d):
    """What the moments are found by, from one dump."""
    def comps(t):
        return [c["fields"] for o in d["objects"] if o["activeInHierarchy"] for c in o["components"]
                if c["type"] == t]
    ba = d["statics"].get("BA", {})
    houses = comps("House")
    return {
        "frame": d["frame"],
        "level": ba.get("SaveData", {}).get("level", 0),
        "status": ba.get("gameStatus"),
        "gateCollected": any(g.get("collected") for g in comps("Gate")),
        # A year gate with a lit lane a little ahead of the character.
        "yearGate": any(c["type"] == "MultiYearPart" and c["fields"].get("activated")
                        and 1 < o["position"][2] - player_z(d) < 12
                        for o in d["objects"] if o["activeInHierarchy"] for c in o["components"]),
        "field": bool(comps("Block")) and any(r.get("currentRoad") == "EndGame" for r in comps("RoadChecker"))
        and not any(h.get("buildingStarted") for h in houses),
        "panel": any(p.get("panelType") in ("win", "lose") for p in comps("PanelTypeHolder")),
        "house": any(h.get("buildingStarted") and 0.4 * h["totalPieceCount"] <= h["placedCount"] < h["totalPieceCount"]
                     for h in houses),
    }


def player_z(d):
    for o in d["objects"]:
        if o["path"].endswith("/Run/Player"):
            return o["position"][2]
    return -1e9


def season_length():
    here = os.path.dirname(os.path.abspath(__file__))
    with open(os.path.join(here, "..", "levels", "build.txt")) as f:
        return sum(1 for line in f if line.strip() and not line.lstrip().startswith("#"))


def start_records(exe, levels, work):
    """The progress record each level from 2 to `levels` starts from, by level, from one headless
    play: the record as the level's run holds it (the menu before it is up for a few frames only)."""
    frames = list(range(100, 1600 * levels, 100))
    dumps = {f: os.path.join(work, "start%d.json" % f) for f in frames}
    run = subprocess.run([exe, "--headless", *PLAY, "--levels", str(levels), "--data-dir",
                          os.path.join(work, "season"), "--frames", str(frames[-1]),
                          *[a for f in frames for a in ("--dump-at", "%d:%s" % (f, dumps[f]))]],
                         capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit("level_shots: the headless play failed: %s" % run.stderr.strip()[-300:])
    records = {}
    for f in frames:
        if not os.path.exists(dumps[f]):
            continue
        with open(dumps[f]) as fh:
            ba = json.load(fh)["statics"].get("BA", {})
        os.remove(dumps[f])
        level = ba.get("SaveData", {}).get("level", 0) + 1
        if ba.get("gameStatus") == "Playing" and 1 < level <= levels:
            records.setdefault(level, ba["SaveData"])
    return records


def windowed(exe, size, data_dir, frames, extra):
    w, h = size.split("x")
    # Two levels: the autoplay counts a level finished as it is won or lost, before its end panel.
    return subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 %sx%sx24" % (w, h), exe, *PLAY, "--levels", "2",
                           "--window", size, "--data-dir", data_dir, "--frames", str(frames), *extra],
                          capture_output=True, text=True)


def shoot_level(exe, save_tool, level, record, args, work):
    """Plays `level` from `record` (None: a fresh start) twice in a window; returns (log lines, ok)."""
    here = os.path.join(work, "level%d" % level)
    dirs = [os.path.join(here, "probe"), os.path.join(here, "shot")]
    for d in dirs:
        os.makedirs(d)
        if record is not None:
            rec = os.path.join(here, "record.json")
            with open(rec, "w") as f:
                json.dump(record, f)
            made = subprocess.run([save_tool, "write", rec, os.path.join(d, "save.data")], capture_output=True, text=True)
            if made.returncode != 0:
                return ["level_shots: level %d: no start record: %s" % (level, made.stderr.strip())], False
    frames = list(range(args.step * 4, 3000, args.step))
    dumps = [os.path.join(here, "at%d.json" % f) for f in frames]
    run = windowed(exe, args.size, dirs[0], frames[-1],
                   [a for f, p in zip(frames, dumps) for a in ("--dump-at", "%d:%s" % (f, p))])
    if run.returncode != 0:
        return ["level_shots: level %d: the first windowed play failed: %s" % (level, run.stderr.strip()[-300:])], False
    states = []
    for p in dumps:
        if os.path.exists(p):
            with open(p) as f:
                states.append(summary(json.load(f)))
            os.remove(p)
    # Each moment: the first probed frame that meets it (the run: 40 frames after a gate was taken;
    # the end panel: 5 frames after it opened, for the autoplay taps it within about 30).
    moments = {}
    for s in states:
        if s["status"] == "Playing" and s["level"] != states[0]["level"]:
            break  # the next level's run
        if s["status"] == "Playing":
            # A level without gates: its run a few seconds in.
            moments.setdefault("start", s["frame"])
            if s["gateCollected"]:
                moments.setdefault("run", s["frame"] + 40)
            if s["yearGate"]:
                moments.setdefault("yeargate", s["frame"])
            if s["field"]:
                moments.setdefault("field", s["frame"])
            if s["house"]:
                moments.setdefault("house", s["frame"])
        if s["panel"]:
            moments.setdefault("panel", s["frame"] + 5)
    first = moments.pop("start", None)
    if first is not None and "run" not in moments:
        moments["run"] = first + 240
    shots = sorted((frame, os.path.join(args.out, "level%d-%s.png" % (level, name))) for name, frame in moments.items())
    if not shots:
        return ["level_shots: level %d: no moment was found in its play" % level], False
    # The same play again keeps every moment's picture.
    run = windowed(exe, args.size, dirs[1], shots[-1][0],
                   [a for f, p in shots for a in ("--screenshot-at", "%d:%s" % (f, p))])
    lines, ok = [], run.returncode == 0
    if ok and not args.full_colour and shutil.which("pngquant"):
        made = [p for f, p in shots if os.path.exists(p)]
        quant = subprocess.run(["pngquant", "--quality", "70-95", "--speed", "1", "--force", "--ext", ".png", *made],
                               capture_output=True, text=True)
        if quant.returncode not in (0, 99):  # 99: a picture that would lose too much stays as drawn
            lines.append("level_shots: level %d: pngquant failed: %s" % (level, quant.stderr.strip()[-300:]))
    if not ok:
        lines.append("level_shots: level %d: the windowed play failed: %s" % (level, run.stderr.strip()[-300:]))
    for f, p in shots:
        lines.append("level_shots: %s (frame %d)%s" % (p, f, "" if os.path.exists(p) else " MISSING"))
        ok &= os.path.exists(p)
    return lines, ok


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--build", default="build")
    ap.add_argument("--out", default="docs/screenshots/levels")
    ap.add_argument("--levels", type=int, default=season_length())
    ap.add_argument("--jobs", type=int, default=3, help="levels played at the same time")
    ap.add_argument("--size", default="720x1280")
    ap.add_argument("--step", type=int, default=10)
    ap.add_argument("--full-colour", action="store_true", help="keep the pictures as drawn (no pngquant)")
    args = ap.parse_args()
    exe = os.path.join(args.build, "bin", "lumberlane")
    save_tool = os.path.join(args.build, "bin", "lumberlane-save")
    for tool in (exe, save_tool):
        if not os.access(tool, os.X_OK):
            sys.exit("level_shots: no %s; build first (bash scripts/build.sh %s)" % (tool, args.build))
    if not shutil.which("xvfb-run"):
        sys.exit("level_shots: needs xvfb-run (Debian package xvfb)")
    os.makedirs(args.out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="lumberlane-levelshots.")
    try:
        records = start_records(exe, args.levels, work) if args.levels > 1 else {}
        status = 0
        with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
            jobs = []
            for level in range(1, args.levels + 1):
                if level > 1 and level not in records:
                    print("level_shots: level %d: the headless play never reached its menu" % level)
                    status = 1
                    continue
                jobs.append(pool.submit(shoot_level, exe, save_tool, level, records.get(level), args, work))
            for job in jobs:
                lines, ok = job.result()
                print("\n".join(lines), flush=True)
                status |= 0 if ok else 1
        return status
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
