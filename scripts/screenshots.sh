#!/usr/bin/env bash
# The README's screenshots, made from the repository so they stay current: the autoplay plays the
# first level in a 360x640 window under Xvfb and three moments are kept, a run, the block field at
# the end of the road and a house being built. Each moment's frame is found first by a fast
# headless run of the same deterministic play (fixed time step and seed), checked in its dump.
#   bash scripts/screenshots.sh [BUILD-DIR] [OUT-DIR]     (defaults: build docs)
set -u
build="${1:-build}"; out="${2:-docs}"
exe="$build/bin/lumberlane"
[ -x "$exe" ] || { echo "screenshots: no game at $exe; build first (bash scripts/build.sh $build)"; exit 2; }
command -v xvfb-run >/dev/null || { echo "screenshots: needs xvfb-run (Debian package xvfb)"; exit 2; }
mkdir -p "$out"
work="$(mktemp -d /tmp/lumberlane-shots.XXXXXX)"
trap 'rm -rf "$work"' EXIT
play=(--autoplay --fixed-dt 0.0166667 --seed 1 --window 360x640)

# first_frame NAME CONDITION: the first frame (in steps of 30, up to 2400) whose headless dump meets the python
# condition over `d` (the dump) and `comps(type)` (the fields of every active component of a type).
first_frame() {
  local f
  for f in $(seq 120 30 2400); do
    rm -rf "$work/probe"
    "$exe" --headless "${play[@]}" --data-dir "$work/probe" --frames "$f" --dump "$work/probe.json" 2>/dev/null || return 1
    if python3 - "$work/probe.json" "$2" <<'PY'
import json, sys
d = json.load(open(sys.argv[1]))
def comps(t):
    return [c["fields"] for o in d["objects"] if o["activeInHierarchy"] for c in o["components"] if c["type"] == t]
sys.exit(0 if eval(sys.argv[2]) else 1)
PY
    then echo "$f"; return 0; fi
    # Past the first level's end there is nothing more to find.
    python3 -c "import json,sys; sys.exit(json.load(open('$work/probe.json'))['statics']['BA']['gameStatus'] in ('Win','Lose'))" || return 1
  done
  return 1
}

shoot() {  # shoot NAME FRAME
  rm -rf "$work/data"
  xvfb-run -a -s "-screen 0 360x640x24" "$exe" "${play[@]}" --data-dir "$work/data" --frames "$2" \
    --screenshot "$out/$1.png" 2>"$work/$1.log" || { echo "screenshots: $1 failed: $(tail -2 "$work/$1.log")"; return 1; }
  echo "screenshots: $out/$1.png (frame $2)"
}

status=0
# A run: the character among the gates and trees, well before the end.
f=$(first_frame run 'any(g["collected"] for g in comps("Gate")) and d["statics"]["BA"]["gameStatus"] == "Playing"')
if [ -n "$f" ]; then shoot run $((f + 40)) || status=1; else echo "screenshots: no run to show"; status=1; fi
# The block field: the character on the end section with numbered blocks ahead.
f=$(first_frame field 'comps("Block") and any(r.get("currentRoad") == "EndGame" for r in comps("RoadChecker"))')
if [ -n "$f" ]; then shoot field "$f" || status=1; else echo "screenshots: the level has no block field to show"; status=1; fi
# A house being built: about half of its pieces placed.
f=$(first_frame house 'any(0.4 * h["totalPieceCount"] <= h["placedCount"] < h["totalPieceCount"] for h in comps("House"))')
if [ -n "$f" ]; then shoot house "$f" || status=1; else echo "screenshots: the level has no house being built to show"; status=1; fi
exit $status
