#!/usr/bin/env bash
# A whole run as a player drives it with the debug keys, through the game executable headless:
# F starts the run, G wins (or H loses), R reloads; the dump shows the status, the level and the
# panels, and the standard serializer reads the level from save.data.
set -u
exe="$1"; work="$2"; mono_exe="${3:-}"; csharp="${4:-}"
rm -rf "$work"; mkdir -p "$work"
fail() { echo "FAIL: $*"; exit 1; }

run() {  # run KEY FRAMES
  local key="$1" frames="$2" dir="$work/$1_$2"  # a fresh player each run
  # Releases only, as the issue words it; the engine reports a release without a press before it.
  printf '61 key-up F\n121 key-up %s\n201 key-up R\n' "$key" >"$work/script_$key.txt"
  "$exe" --headless --fixed-dt 0.0166667 --data-dir "$dir" --input "$work/script_$key.txt" --frames "$frames" \
         --dump "$work/dump_${key}_$frames.json" 2>"$work/log_${key}_$frames.txt" || fail "run $key $frames: $(tail -3 "$work/log_${key}_$frames.txt")"
}

check() {  # check KEY FRAMES STATUS LEVEL PANEL...
  python3 - "$work/dump_$1_$2.json" "$3" "$4" "${@:5}" <<'PY' || fail "dump $1 at frame $2"
import json, sys
d = json.load(open(sys.argv[1]))
status, level, panels = sys.argv[2], int(sys.argv[3]), sys.argv[4:]
ba = d["statics"]["BA"]
assert ba["gameStatus"] == status, ("status", ba["gameStatus"], status)
assert ba["SaveData"]["level"] == level, ("level", ba["SaveData"]["level"], level)
shown = {o["path"].split("/")[1] for o in d["objects"]
         if o["activeInHierarchy"] and o["path"].startswith("Canvas/") and o["path"].count("/") == 1}
for p in panels:
    assert p in shown, ("panel not shown", p, sorted(shown))
hidden = {"Playing": ["Menu", "Win", "Lose"], "Win": ["Menu", "Game", "Lose"], "Lose": ["Menu", "Game", "Win"],
          "Start": ["Game", "Win", "Lose"]}[status]
for p in hidden:
    assert p not in shown, ("panel should be hidden", p, sorted(shown))
PY
}

# A player sees no developer tools or texts; --debug brings the DEV button back for one run.
for mode in player debug; do
  extra=""; [ "$mode" = debug ] && extra="--debug"
  printf '61 key-up F\n' >"$work/script_ui.txt"
  "$exe" --headless --fixed-dt 0.0166667 --data-dir "$work/ui_$mode" --input "$work/script_ui.txt" --frames 100 $extra \
         --dump "$work/dump_ui_$mode.json" 2>"$work/log_ui_$mode.txt" || fail "ui run $mode: $(tail -3 "$work/log_ui_$mode.txt")"
  python3 - "$work/dump_ui_$mode.json" "$mode" <<'PY' || fail "what the player sees ($mode)"
import json, sys
d, mode = json.load(open(sys.argv[1])), sys.argv[2]
shown = {o["path"] for o in d["objects"] if o["activeInHierarchy"]}
dev = {"Canvas/AlwaysOpen/DevToggle"} & shown
assert bool(dev) == (mode == "debug"), ("DEV button", mode, dev)
texts = [c["fields"].get("text", "") for o in d["objects"] if o["activeInHierarchy"] and o["path"].startswith("Canvas/Game")
         for c in o["components"] if c["type"] == "Text"]
for t in texts:
    assert "RUN IN PROGRESS" not in t and "G: win" not in t, ("developer text on the game panel", t)
PY
done

# The README's input script taps PLAY and wins.
printf '90 pointer-down 360 680\n92 pointer-up 360 680\n120 key-up G\n' >"$work/script_readme.txt"
"$exe" --headless --fixed-dt 0.0166667 --seed 1 --data-dir "$work/readme" --input "$work/script_readme.txt" \
       --frames 150 --dump "$work/dump_readme.json" 2>"$work/log_readme.txt" || fail "readme run: $(tail -3 "$work/log_readme.txt")"
python3 - "$work/dump_readme.json" <<'PY' || fail "the README's input script does not tap PLAY"
import json, sys
ba = json.load(open(sys.argv[1]))["statics"]["BA"]
assert ba["gameStatus"] == "Win" and ba["SaveData"]["level"] == 1, (ba["gameStatus"], ba["SaveData"]["level"])
PY

# The loading scene is seen: a third of a second in it is still up and has faded in.
"$exe" --headless --fixed-dt 0.0166667 --data-dir "$work/loading" --frames 20 --dump "$work/dump_loading.json" \
  2>"$work/log_loading.txt" || fail "loading run: $(tail -3 "$work/log_loading.txt")"
python3 - "$work/dump_loading.json" <<'PY' || fail "the loading scene is not shown"
import json, sys
d = json.load(open(sys.argv[1]))
assert d["activeScene"]["name"] == "Loading", d["activeScene"]
fade = [c["fields"] for o in d["objects"] if o["path"] == "Canvas/Fade" for c in o["components"] if c["type"] == "FadeScript"]
assert fade and fade[0]["shownColor"][3] < 0.5, fade
PY

for key in G H; do
  run "$key" 100; check "$key" 100 Playing 0 Game
  run "$key" 140
  if [ "$key" = G ]; then check G 140 Win 1 Win; else check H 140 Lose 1 Lose; fi
  [ -s "$work/${key}_140/save.data" ] || fail "no save.data after $key"
  if [ -n "$mono_exe" ] && [ -x "$mono_exe" ] && [ -f "$csharp" ]; then
    cp "$work/${key}_140/save.data" "$work/$key.data"
    "$mono_exe" "$csharp" dump "$work/$key.data" || fail "the standard serializer could not read save.data"
    python3 -c "import json,sys; d=json.load(open(sys.argv[1])); assert d['level']==1, d['level']" "$work/$key.data.json" \
      || fail "the standard serializer read another level: $(head -c 200 "$work/$key.data.json")"
  fi
  run "$key" 300; check "$key" 300 Start 1 Menu
done
# Opening the level scene first goes through the loading scene, so the player's record is loaded
# before the level runs and the next save keeps it (level 5 and 900 money stay 6 and 900 after a win).
save_tool="$(dirname "$exe")/lumberlane-save"
if [ -x "$save_tool" ]; then
  mkdir -p "$work/direct"
  cat >"$work/direct.json" <<'JSON'
{"level": 5, "sounds": true, "haptics": true, "upgradeData": {}, "gameValues": {"Money": {"type": "Money", "current": 900, "earned": 0, "spend": 0}},
 "houseIndex": 0, "houseRepeatCounter": 0, "houseSceneIndex": 1, "houseBuildDataSequential": {}, "houseBuildData": {}, "firstLoopCompleted": false}
JSON
  "$save_tool" write "$work/direct.json" "$work/direct/save.data" || fail "could not write the level-5 record"
  printf '61 key-up F\n121 key-up G\n' >"$work/script_direct.txt"
  "$exe" --headless --fixed-dt 0.0166667 --data-dir "$work/direct" --scene 1 --input "$work/script_direct.txt" \
         --frames 140 --dump "$work/dump_direct.json" 2>"$work/log_direct.txt" || fail "--scene 1: $(tail -3 "$work/log_direct.txt")"
  "$save_tool" dump "$work/direct/save.data" >"$work/direct_after.json" || fail "--scene 1 left an unreadable save"
  python3 - "$work/direct_after.json" "$work/dump_direct.json" <<'PY' || fail "--scene 1 lost the player's progress"
import json, sys
rec = json.load(open(sys.argv[1]))
assert rec["level"] == 6, ("level", rec["level"])
assert rec["gameValues"]["Money"]["current"] == 900, ("money", rec["gameValues"]["Money"])
d = json.load(open(sys.argv[2]))
roots = [o for o in d["objects"] if o["path"] == "Root"]
assert len(roots) == 1, ("one persistent root", len(roots))
assert d["statics"]["BA"]["gameStatus"] == "Win", d["statics"]["BA"]["gameStatus"]
PY
fi
echo "flow: all passed"
