#!/usr/bin/env python3
"""The season's economy as a designer sees it: the autoplay plays every level headless with several
seeds, in parallel processes, and this writes what happened as a CSV and as plots.

    python3 scripts/balance.py                       # 4 seeds, 3 processes, into docs/balance/
    python3 scripts/balance.py --seeds 1,2,3 --jobs 3 --levels 40 --out /tmp/balance

Each seed is one game from an empty data folder (`--autoplay --buy-upgrades --report`): it taps
PLAY, buys the cheapest upgrade the money pays at each menu, plays, builds, goes on, for --levels
levels (by default twice the level scenes of the build list, so the first list of houses and some
of the loop). The game writes one JSON line per finished level; this gathers them into
OUT/balance.csv (one row per seed and level) and draws:

- win_rate.png: the share of plays of each level scene that were won, and how often it was played;
- economy.png: money and each material earned on each level scene against what its house needed
  and what the next level of every upgrade cost;
- upgrades.png: the upgrade levels bought over the season (mean over the seeds);
- seconds.png: the game seconds a level scene took, from PLAY to the end panel;
- losses.png: what the lost houses lacked, by level scene and material;
- summary.md: the figures in a table.

The plots need matplotlib from Debian's packages: missing, it is installed through scripts/setup.sh
from scripts/balance-packages.txt (the build and the tests do not need it).
"""
import argparse
import collections
import concurrent.futures
import csv
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
MATERIALS = ["Tree", "Stone", "Glass", "Metal", "Brick"]
VALUES = ["Money"] + MATERIALS
COLOURS = {"Money": "#e0a800", "Tree": "#8a5a2b", "Stone": "#8c8f96", "Glass": "#4fb3d9", "Metal": "#56657a",
           "Brick": "#c0492f"}
UPGRADES = ["Year", "Power", "FireRate", "Range"]


def has_matplotlib(python):
    return subprocess.run([python, "-c", "import matplotlib"], capture_output=True).returncode == 0


def matplotlib_or_install():
    try:
        import matplotlib  # noqa: F401
    except ImportError:
        system = "/usr/bin/python3"  # Debian's package is for Debian's interpreter
        if not has_matplotlib(system):
            print("balance: installing matplotlib (scripts/balance-packages.txt)", file=sys.stderr)
            subprocess.run(["bash", os.path.join(HERE, "setup.sh"), os.path.join(HERE, "balance-packages.txt")],
                           check=True)
        if os.path.realpath(sys.executable) != os.path.realpath(system) and has_matplotlib(system):
            os.execv(system, [system] + sys.argv)
    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    return plt


def level_scene_count(assets):
    with open(os.path.join(assets, "build.json")) as f:
        return len(json.load(f)["scenes"]) - 1


def play(game, seed, levels, buy, fixed_dt):
    """One game from an empty data folder; its report's lines, and why it stopped early if it did."""
    work = tempfile.mkdtemp(prefix="ll-balance-%d-" % seed)
    try:
        report = os.path.join(work, "report.jsonl")
        args = [game, "--headless", "--autoplay", "--levels", str(levels), "--fixed-dt", str(fixed_dt), "--seed",
                str(seed), "--data-dir", os.path.join(work, "data"), "--report", report]
        if buy:
            args.append("--buy-upgrades")
        run = subprocess.run(args, capture_output=True, text=True)
        lines = []
        if os.path.exists(report):
            with open(report) as f:
                lines = [json.loads(line) for line in f if line.strip()]
        stopped = "" if run.returncode == 0 else (run.stderr.strip().splitlines() or ["status %d" % run.returncode])[-1]
        return seed, lines, stopped
    finally:
        shutil.rmtree(work, ignore_errors=True)


def rows_of(seed, lines):
    rows = []
    for l in lines:
        row = {"seed": seed, "level": l["level"], "scene": l["scene"], "house": l["house"], "loop": int(l["loop"]),
               "result": l["result"], "seconds": l["seconds"], "built_before": round(l["builtBefore"], 3),
               "built_after": round(l["builtAfter"], 3), "house_pieces": l["housePieces"],
               "upgrade_spent": l["upgradeSpent"],
               "short": " ".join("%s:%g" % (m, v) for m, v in sorted(l["short"].items()))}
        for v in VALUES:
            row["earned_" + v] = l["earned"][v]
            row["have_" + v] = l["have"][v]
        for m in MATERIALS:
            row["needs_" + m] = l["houseNeeds"][m]
        for u in UPGRADES:
            up = l["upgrades"].get(u, {"level": 0, "bought": 0, "cost": 0})
            row["level_" + u], row["bought_" + u], row["cost_" + u] = up["level"], up["bought"], up["cost"]
        for k in ("year", "power", "fireRate", "range"):
            row["hammer_" + k] = round(l["hammer"][k], 2)
        rows.append(row)
    return rows


def mean(xs):
    return statistics.fmean(xs) if xs else 0.0


def plots(plt, rows, scenes, out):
    by_scene = collections.defaultdict(list)
    for r in rows:
        by_scene[r["scene"]].append(r)
    xs = list(range(1, scenes + 1))
    names = [str(x) for x in xs]

    # Win rate per level scene, with the number of plays.
    fig, ax = plt.subplots(figsize=(10, 4.2))
    rates = [100 * mean([r["result"] == "won" for r in by_scene[x]]) if by_scene[x] else 0 for x in xs]
    bars = ax.bar(xs, rates, color=["#4caf50" if r >= 99.9 else "#ff9800" if r >= 50 else "#e53935" for r in rates])
    for x, b in zip(xs, bars):
        ax.text(b.get_x() + b.get_width() / 2, b.get_height() + 1, "%d" % len(by_scene[x]), ha="center", fontsize=8)
    ax.set_ylim(0, 112)
    ax.set_xticks(xs, names)
    ax.set_xlabel("level scene (the number above a bar: plays over all seeds)")
    ax.set_ylabel("won, % of plays")
    ax.set_title("Autoplay win rate per level")
    fig.tight_layout()
    fig.savefig(os.path.join(out, "win_rate.png"), dpi=100)
    plt.close(fig)

    # Earned against what the house and the upgrades cost, on the first pass (in the loop the
    # house is always the same one, on any scene).
    first = collections.defaultdict(list)
    for r in rows:
        if not r["loop"]:
            first[r["scene"]].append(r)
    fig, axes = plt.subplots(3, 2, figsize=(12, 9), sharex=True)
    for ax, v in zip(axes.flat, VALUES):
        earned = [mean([r["earned_" + v] for r in first[x]]) for x in xs]
        ax.bar(xs, earned, color=COLOURS[v], label="earned (mean)")
        if v == "Money":
            cost = [mean([sum(r["cost_" + u] for u in UPGRADES) for r in first[x]]) for x in xs]
            cheapest = [mean([min(r["cost_" + u] for u in UPGRADES) for r in first[x]]) for x in xs]
            ax.plot(xs, cost, "k_", markersize=14, mew=2, label="next level of all four upgrades")
            ax.plot(xs, cheapest, "kx", label="cheapest next upgrade")
        else:
            needs = [mean([r["needs_" + v] for r in first[x]]) for x in xs]
            ax.plot(xs, needs, "k_", markersize=14, mew=2, label="house still needed at the start")
        ax.set_title(v if v != "Tree" else "Wood")
        ax.legend(fontsize=7, loc="upper left")
    for ax in axes[-1]:
        ax.set_xticks(xs, names)
        ax.set_xlabel("level scene")
    fig.suptitle("Earned per level against what the house and the upgrades cost (first pass of the houses)")
    fig.tight_layout()
    fig.savefig(os.path.join(out, "economy.png"), dpi=100)
    plt.close(fig)

    # Upgrade levels over the season.
    by_level = collections.defaultdict(list)
    for r in rows:
        by_level[r["level"]].append(r)
    levels = sorted(by_level)
    fig, ax = plt.subplots(figsize=(10, 4.2))
    for u in UPGRADES:
        ax.plot(levels, [mean([r["level_" + u] for r in by_level[n]]) for n in levels], marker=".", label=u)
    ax.set_xlabel("level played (1 = the first of the season)")
    ax.set_ylabel("upgrade level (mean over seeds)")
    ax.set_title("Upgrade levels bought over the season")
    ax.legend()
    fig.tight_layout()
    fig.savefig(os.path.join(out, "upgrades.png"), dpi=100)
    plt.close(fig)

    # Seconds per level scene.
    fig, ax = plt.subplots(figsize=(10, 4.2))
    data = [[r["seconds"] for r in by_scene[x]] or [0] for x in xs]
    ax.boxplot(data, positions=xs, widths=0.6)
    ax.set_xticks(xs, names)
    ax.set_xlabel("level scene")
    ax.set_ylabel("game seconds, PLAY to end panel")
    ax.set_title("Seconds per level")
    fig.tight_layout()
    fig.savefig(os.path.join(out, "seconds.png"), dpi=100)
    plt.close(fig)

    # Where the losses come from: lost plays by the material the house lacked.
    fig, ax = plt.subplots(figsize=(10, 4.2))
    bottom = [0] * len(xs)
    for m in MATERIALS + ["stuck"]:
        counts = []
        for x in xs:
            if m == "stuck":
                counts.append(sum(r["result"] == "stuck" for r in by_scene[x]))
            else:
                counts.append(sum(r["result"] == "lost" and (m + ":") in r["short"] for r in by_scene[x]))
        if any(counts):
            ax.bar(xs, counts, bottom=bottom, color=COLOURS.get(m, "#000000"), label=m if m != "Tree" else "Wood")
            bottom = [b + c for b, c in zip(bottom, counts)]
    ax.set_xticks(xs, names)
    ax.set_xlabel("level scene")
    ax.set_ylabel("lost plays lacking it")
    ax.set_title("Where the losses come from")
    if any(bottom):
        ax.legend()
    else:
        ax.text(0.5, 0.5, "no level was lost", transform=ax.transAxes, ha="center")
    fig.tight_layout()
    fig.savefig(os.path.join(out, "losses.png"), dpi=100)
    plt.close(fig)


def summary(rows, scenes, seeds, levels, stopped):
    by_scene = collections.defaultdict(list)
    for r in rows:
        by_scene[r["scene"]].append(r)
    out = ["# Balance: the autoplay over the season", "",
           "Seeds %s, %d levels each, buying upgrades; game seconds at a fixed 1/60 s step." %
           (",".join(map(str, seeds)), levels), ""]
    for seed, why in stopped:
        out.append("- seed %d stopped early: %s" % (seed, why))
    out += ["", "| scene | house | plays | won % | seconds (mean) | money earned | materials earned | lacked |",
            "|---|---|---|---|---|---|---|---|"]
    for x in range(1, scenes + 1):
        rs = by_scene[x]
        if not rs:
            out.append("| %d | | 0 | | | | | |" % x)
            continue
        houses = sorted({r["house"] for r in rs})
        lacked = collections.Counter(m.split(":")[0] for r in rs if r["result"] != "won" for m in r["short"].split())
        out.append("| %d | %s | %d | %.0f | %.1f | %.0f | %s | %s |" % (
            x, ", ".join(houses), len(rs), 100 * mean([r["result"] == "won" for r in rs]),
            mean([r["seconds"] for r in rs]), mean([r["earned_Money"] for r in rs]),
            " ".join("%s %.0f" % (m, mean([r["earned_" + m] for r in rs])) for m in MATERIALS
                     if mean([r["earned_" + m] for r in rs]) > 0),
            " ".join("%s×%d" % kv for kv in sorted(lacked.items()))))
    won = mean([r["result"] == "won" for r in rows]) * 100
    out += ["", "All plays: %d, won %.0f %%, mean %.1f game seconds a level." %
            (len(rows), won, mean([r["seconds"] for r in rows]))]
    return "\n".join(out) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--seeds", default="1,2,3,4", help="comma-separated seeds, one game each (default 1,2,3,4)")
    ap.add_argument("--jobs", type=int, default=3, help="games at once (default 3)")
    ap.add_argument("--levels", type=int, default=0, help="levels a game plays (default: twice the level scenes)")
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "bin", "lumberlane"))
    ap.add_argument("--assets", default=os.path.join(ROOT, "assets"))
    ap.add_argument("--out", default=os.path.join(ROOT, "docs", "balance"))
    ap.add_argument("--no-buy", action="store_true", help="leave the upgrades alone")
    ap.add_argument("--no-plots", action="store_true", help="write the CSV and the summary only")
    a = ap.parse_args()
    try:
        seeds = [int(s) for s in a.seeds.split(",") if s.strip()]
    except ValueError:
        sys.exit("balance: --seeds takes whole numbers separated by commas, such as 1,2,3, not %r" % a.seeds)
    if not seeds or a.jobs < 1 or a.levels < 0:
        sys.exit("balance: give at least one seed, --jobs 1 or more and --levels 0 or more")
    if not os.access(a.game, os.X_OK):
        sys.exit("balance: no game at %s; build it first (bash scripts/build.sh build)" % a.game)
    plt = None if a.no_plots else matplotlib_or_install()
    scenes = level_scene_count(a.assets)
    levels = a.levels or 2 * scenes
    os.makedirs(a.out, exist_ok=True)
    rows, stopped = [], []
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        games = [pool.submit(play, a.game, s, levels, not a.no_buy, 1 / 60) for s in seeds]
        for g in concurrent.futures.as_completed(games):
            seed, lines, why = g.result()
            print("balance: seed %d played %d levels%s" % (seed, len(lines), ("; " + why) if why else ""),
                  file=sys.stderr)
            rows += rows_of(seed, lines)
            if why:
                stopped.append((seed, why))
    rows.sort(key=lambda r: (r["seed"], r["level"]))
    if not rows:
        sys.exit("balance: no game reported a level")
    with open(os.path.join(a.out, "balance.csv"), "w", newline="") as f:
        w = csv.DictWriter(f, fieldnames=list(rows[0]))
        w.writeheader()
        w.writerows(rows)
    text = summary(rows, scenes, seeds, levels, sorted(stopped))
    with open(os.path.join(a.out, "summary.md"), "w") as f:
        f.write(text)
    if plt:
        plots(plt, rows, scenes, a.out)
    print(text)
    return 1 if stopped else 0


if __name__ == "__main__":
    sys.exit(main())
