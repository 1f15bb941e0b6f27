#!/usr/bin/env python3
"""The autoplay plays the same game headless and in a window: with one seed and a fixed time step,
the state of every object and the game's statics at chosen frames are the same whether or not the
frames are drawn (only the log differs where it names the window and the sound device).
    window_same_play_test.py LUMBERLANE WORKDIR"""
import json
import os
import shutil
import subprocess
import sys

EXE, WORK = sys.argv[1:3]
SIZE = "360x640"
FRAMES = [150, 300, 450, 600]
# Start-up lines that say what the run plays on, which a window changes by its nature.
DEVICE_LINES = ("window:", "audio:")


def play(name, windowed):
    work = os.path.join(WORK, name)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    args = [EXE, "--autoplay", "--fixed-dt", "0.0166667", "--seed", "5", "--frames", str(FRAMES[-1]),
            "--window", SIZE, "--data-dir", os.path.join(work, "data")]
    for f in FRAMES:
        args += ["--dump-at", "%d:%s" % (f, os.path.join(work, "%d.json" % f))]
    if windowed:
        args = ["xvfb-run", "-a", "-s", "-screen 0 720x1280x24"] + args
    else:
        args.insert(1, "--headless")
    env = dict(os.environ, LUMBERLANE_NO_AUDIO="1")
    p = subprocess.run(args, env=env, capture_output=True, text=True, timeout=240)
    if p.returncode != 0:
        sys.exit("FAIL: the %s play failed (%d): %s" % (name, p.returncode, p.stderr[-1500:]))
    dumps = {}
    for f in FRAMES:
        with open(os.path.join(work, "%d.json" % f)) as fh:
            d = json.load(fh)
        d["log"] = [e for e in d["log"] if not e["text"].startswith(DEVICE_LINES)]
        dumps[f] = d
    return dumps


def first_difference(a, b, where=""):
    if type(a) is not type(b):
        return where
    if isinstance(a, dict):
        for k in sorted(set(a) | set(b)):
            if k not in a or k not in b:
                return "%s/%s" % (where, k)
            found = first_difference(a[k], b[k], "%s/%s" % (where, k))
            if found:
                return found
    elif isinstance(a, list):
        if len(a) != len(b):
            return "%s (%d against %d entries)" % (where, len(a), len(b))
        for i, (x, y) in enumerate(zip(a, b)):
            found = first_difference(x, y, "%s[%s]" % (where, x.get("path", i) if isinstance(x, dict) else i))
            if found:
                return found
    elif a != b:
        return "%s: %r against %r" % (where, a, b)
    return None


if not shutil.which("xvfb-run"):
    print("xvfb-run is not installed: skipped")
    sys.exit(77)
headless, windowed = play("headless", False), play("window", True)
failed = False
for f in FRAMES:
    diff = first_difference(headless[f], windowed[f])
    if diff:
        print("FAIL: frame %d differs headless and in a window at %s" % (f, diff))
        failed = True
        break
if failed:
    sys.exit(1)
print("window same play: ok")
