#!/usr/bin/env python3
"""Windowed screenshots of every shipped level, played by the autoplay: for each level its run, its
year gate (where the level has one), its block field, its house being built and its end panel.

The autoplay's play repeats exactly with a fixed time step and seed, so each moment's frame is found
first in one windowed run under Xvfb (dumped every few frames), and a second windowed run of the
same play keeps the picture of every moment's frame.

    python3 scripts/level_shots.py [--build build] [--out docs/screenshots/levels] [--levels 5]
        [--size 720x1280] [--step 10]
"""
import argparse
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


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--build", default="build")
    ap.add_argument("--out", default="docs/screenshots/levels")
    ap.add_argument("--levels", type=int, default=5)
    ap.add_argument("--size", default="720x1280")
    ap.add_argument("--step", type=int, default=10)
    args = ap.parse_args()
    exe = os.path.join(args.build, "bin", "lumberlane")
    if not os.access(exe, os.X_OK):
        sys.exit("level_shots: no game at %s; build first (bash scripts/build.sh %s)" % (exe, args.build))
    if not shutil.which("xvfb-run"):
        sys.exit("level_shots: needs xvfb-run (Debian package xvfb)")
    os.makedirs(args.out, exist_ok=True)
    work = tempfile.mkdtemp(prefix="lumberlane-levelshots.")
    try:
        # One windowed run of the whole play, dumped every `step` frames. A headless run of the same
        # play drifts from the windowed one after a few levels, so both runs are windowed.
        w, h = args.size.split("x")
        frames = list(range(args.step * 4, 1600 * (args.levels + 1), args.step))
        dumps = [os.path.join(work, "at%d.json" % f) for f in frames]
        run = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 %sx%sx24" % (w, h), exe, *PLAY,
                              "--levels", str(args.levels + 1), "--window", args.size, "--data-dir",
                              os.path.join(work, "probe"), "--frames", str(frames[-1]),
                              *[a for f, p in zip(frames, dumps) for a in ("--dump-at", "%d:%s" % (f, p))]],
                             capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit("level_shots: the first windowed play failed: %s" % run.stderr.strip()[-300:])
        states = []
        for p in dumps:
            if os.path.exists(p):
                with open(p) as f:
                    states.append(summary(json.load(f)))
                os.remove(p)
        # Each moment: the first probed frame of each level that meets it (the run: 40 frames after a
        # gate was taken; the end panel: 5 frames after it opened, for the autoplay taps it within about 30).
        moments = {}
        playing = 1  # the level being played, as the last probe during its run saw it
        for s in states:
            if s["status"] == "Playing":
                playing = s["level"] + 1
                if s["gateCollected"]:
                    moments.setdefault((playing, "run"), s["frame"] + 40)
                if s["yearGate"]:
                    moments.setdefault((playing, "yeargate"), s["frame"])
                if s["field"]:
                    moments.setdefault((playing, "field"), s["frame"])
                if s["house"]:
                    moments.setdefault((playing, "house"), s["frame"])
            if s["panel"]:
                # The level counter moves on as the level ends; the panel belongs to the level played.
                # Its fade-in is over a few frames later, well before the autoplay taps it.
                moments.setdefault((playing, "panel"), s["frame"] + 5)
        shots = [(frame, os.path.join(args.out, "level%d-%s.png" % (lvl, name)))
                 for (lvl, name), frame in sorted(moments.items()) if lvl <= args.levels]
        shots.sort()
        # The same play again keeps every moment's picture.
        run = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 %sx%sx24" % (w, h), exe, *PLAY,
                              "--levels", str(args.levels + 1), "--window", args.size, "--data-dir",
                              os.path.join(work, "shot"), "--frames", str(shots[-1][0]),
                              *[a for f, p in shots for a in ("--screenshot-at", "%d:%s" % (f, p))]],
                             capture_output=True, text=True)
        status = 0
        if run.returncode != 0:
            print("level_shots: the windowed play failed: %s" % run.stderr.strip()[-300:])
            status = 1
        for f, p in shots:
            print("level_shots: %s (frame %d)%s" % (p, f, "" if os.path.exists(p) else " MISSING"))
            status |= 0 if os.path.exists(p) else 1
        return status
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
