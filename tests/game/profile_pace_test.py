#!/usr/bin/env python3
"""The frame profile and the pace through the game executable: --frame-profile prints each timed part
of the step per frame at exit; --pace HZ starts the frames 1/HZ s apart, so a paced run of N frames
takes at least (N - 1)/HZ s (sleeps never end early), where a run without it has no such floor."""
import re
import subprocess
import sys
import tempfile
import time

exe = sys.argv[1]


def run(*args):
    with tempfile.TemporaryDirectory() as data:
        t0 = time.monotonic()
        r = subprocess.run([exe, "--headless", "--data-dir", data, *args], capture_output=True, text=True, timeout=60)
        return r, time.monotonic() - t0


r, _ = run("--frames", "30", "--frame-profile")
assert r.returncode == 0, r.stderr[-500:]
m = re.search(r"frame profile over (\d+) frames \(ms a frame\): (.*)", r.stderr)
assert m, "no frame profile line: " + r.stderr[-500:]
assert m.group(1) == "30", m.group(0)
parts = {}
for part in m.group(2).split(", "):
    name, ms = part.rsplit(" ", 1)
    parts[name] = float(ms)
hooks = {"Starts", "FixedUpdate", "Update", "Routines", "LateUpdate", "Destroys and loads"}
for name in ("Update", "LateUpdate", "Routines"):
    assert name in parts, f"{name} missing from the profile: {m.group(0)}"
assert set(parts) - hooks, "no system in the profile: " + m.group(0)  # the systems are timed by name
values = list(parts.values())
assert values == sorted(values, reverse=True), "the parts are not slowest first: " + m.group(0)
assert any(v > 0 for v in values), m.group(0)

r, _ = run("--frames", "5")
assert "frame profile" not in r.stderr, "a profile without --frame-profile: " + r.stderr[-300:]

frames, hz = 13, 40
r, secs = run("--frames", str(frames), "--pace", str(hz))
assert r.returncode == 0, r.stderr[-500:]
floor = (frames - 1) / hz
assert secs >= floor, f"{frames} frames paced at {hz}/s took {secs:.3f} s, under {floor:.3f} s"

r, _ = run("--frames", "5", "--pace", "0")
assert r.returncode == 2 and "--pace takes a whole number" in r.stderr, r.stderr
print("ok")
