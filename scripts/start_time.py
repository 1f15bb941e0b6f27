#!/usr/bin/env python3
"""How long the windowed game takes from launch to its first frame on screen, against another build:
both executables start one after the other, round after round, under one virtual display, each
with `--window 720x1280 --frames 1 --start-times`; the time from the launch to the printed line (the
dynamic loader's work included) and each part the game prints are kept, and their medians are
printed with the ratio of this build's to the other's.

    python3 scripts/start_time.py --base OTHER/build/bin/lumberlane [--exe build/bin/lumberlane]
        [--runs 15] [--window 720x1280]

Both builds must know --start-times. Runs itself under xvfb-run when no display is set.
Exit status 0, or 2 when a run failed.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
LINE = re.compile(r"lumberlane: start: (.*); in all ([\d.]+) ms")


def once(exe, window, work):
    data = tempfile.mkdtemp(dir=work)
    cmd = [exe, "--window", window, "--frames", "1", "--start-times", "--data-dir", data]
    began = time.monotonic()
    run = subprocess.Popen(cmd, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True)
    parts, seen = None, None
    for line in run.stderr:
        m = LINE.search(line)
        if m and parts is None:
            seen = (time.monotonic() - began) * 1000
            parts = {}
            for item in m.group(1).split(", "):
                name, ms, _ = item.rsplit(" ", 2)
                parts[name] = float(ms)
            parts["in all"] = float(m.group(2))
    status = run.wait()
    if status != 0 or parts is None:
        sys.exit("start_time: %s failed (status %d, %s)" % (" ".join(cmd), status,
                                                            "no start line" if parts is None else "line seen"))
    parts["from launch"] = seen
    return parts


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--exe", default=os.path.join(ROOT, "build", "bin", "lumberlane"))
    ap.add_argument("--base", required=True, help="the other build's executable")
    ap.add_argument("--runs", type=int, default=15)
    ap.add_argument("--window", default="720x1280")
    args = ap.parse_args()
    if not os.environ.get("DISPLAY") and not os.environ.get("WAYLAND_DISPLAY"):
        if not shutil.which("xvfb-run"):
            sys.exit("start_time: no display and no xvfb-run")
        w, h = args.window.split("x")
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 %sx%sx24" % (w, h), sys.executable] + sys.argv)
    work = tempfile.mkdtemp(prefix="ll-start-")
    try:
        runs = {"this": [], "base": []}
        for _ in range(args.runs):
            runs["this"].append(once(args.exe, args.window, work))
            runs["base"].append(once(args.base, args.window, work))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    names = [n for n in runs["this"][0] if all(n in r for r in runs["this"] + runs["base"])]
    print("median of %d runs each (ms)      this     base    ratio" % args.runs)
    for name in names:
        a = statistics.median(r[name] for r in runs["this"])
        b = statistics.median(r[name] for r in runs["base"])
        print("  %-26s %8.1f %8.1f %8s" % (name, a, b, "%.2fx" % (a / b) if b > 0 else "-"))
    worst = max(r["from launch"] for r in runs["this"])
    print("  slowest launch to first frame: this %.1f ms, base %.1f ms" %
          (worst, max(r["from launch"] for r in runs["base"])))
    return 0


if __name__ == "__main__":
    sys.exit(main())
