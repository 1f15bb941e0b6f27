#!/usr/bin/env python3
"""EXPORT SAVE and IMPORT SAVE through the game executable, headless, tapped on the settings panel
and on the DEV panel, with the desktop's files in the data folder:
  1. the export is save.data byte for byte, and the save tool reads it into the record it holds;
  2. a good import becomes save.data and the progress, and the reloaded menu says so;
  3. a file that is no save (truncated, wrong first byte, garbage) changes nothing, and the
     settings panel says why;
  4. the notice box looks like what it tells: green for an export or import that went through, red
     for one that failed.

usage: save_transfer_test.py GAME SAVE_TOOL WORK_DIR"""
import json
import os
import shutil
import subprocess
import sys
import unittest

GAME, TOOL, WORK = sys.argv[1], sys.argv[2], sys.argv[3]
H = 1280  # input scripts count y from the bottom of the 720x1280 screen
SET, DEV = (650, H - 60), (650, H - 150)
SETTINGS_EXPORT, SETTINGS_IMPORT = (220, H - 780), (500, H - 780)
DEV_EXPORT = (463, H - 1216)


def tap(frame, at):
    return "%d pointer-down %d %d\n%d pointer-up %d %d\n" % (frame, at[0], at[1], frame + 2, at[0], at[1])


def record(level, money):
    return {"level": level, "sounds": True, "haptics": False,
            "upgradeData": {"Year": 1, "Power": 2, "FireRate": 0, "Range": 0},
            "gameValues": {"Money": {"type": "Money", "current": money, "earned": money, "spend": 0}},
            "houseIndex": 0, "houseRepeatCounter": 0, "houseSceneIndex": 1,
            "houseBuildDataSequential": {}, "houseBuildData": {}, "firstLoopCompleted": False}


def write_save(rec, path):
    src = path + ".json"
    with open(src, "w") as f:
        json.dump(rec, f)
    out = subprocess.run([TOOL, "write", src, path], capture_output=True, text=True)
    assert out.returncode == 0, "save tool: " + out.stderr
    os.remove(src)


def read_save(path):
    out = subprocess.run([TOOL, "dump", path], capture_output=True, text=True)
    assert out.returncode == 0, "save tool on %s: %s" % (path, out.stderr)
    return json.loads(out.stdout)


def play(name, rec, script, frames, debug=False, import_bytes=None):
    """Runs the game on a data folder holding `rec` (and save-import.data); returns the dump and
    the data folder."""
    work = os.path.join(WORK, name)
    shutil.rmtree(work, ignore_errors=True)
    data = os.path.join(work, "data")
    os.makedirs(data)
    write_save(rec, os.path.join(data, "save.data"))
    if import_bytes is not None:
        with open(os.path.join(data, "save-import.data"), "wb") as f:
            f.write(import_bytes)
    with open(os.path.join(work, "input.txt"), "w") as f:
        f.write(script)
    dump = os.path.join(work, "dump.json")
    out = subprocess.run([GAME, "--headless", "--fixed-dt", "0.0166667", "--seed", "1", "--data-dir", data,
                          "--frames", str(frames), "--input", os.path.join(work, "input.txt"), "--dump", dump]
                         + (["--debug"] if debug else []), capture_output=True, text=True)
    assert out.returncode == 0, "%s: exit %d: %s" % (name, out.returncode, out.stderr[-400:])
    with open(dump) as f:
        return json.load(f), data


def text_of(d, path):
    for o in d["objects"]:
        if o["path"] == path:
            for c in o["components"]:
                if c["type"] == "Text":
                    return c["fields"]["text"]
    return None


def looks_good(d, notice):
    """Whether the notice's box at `notice` is green (a success) rather than red (trouble)."""
    for o in d["objects"]:
        if o["path"] == notice:
            for c in o["components"]:
                if c["type"] == "Image":
                    r, g = c["fields"]["color"][:2]
                    return g > r
    raise AssertionError("no notice box at " + notice)


def errors(d):
    return [e["text"] for e in d["log"] if e["level"] == "error"]


class SaveTransfer(unittest.TestCase):
    def test_export_is_the_save_and_the_save_tool_reads_it(self):
        for where, script in (("settings", tap(150, SET) + tap(200, SETTINGS_EXPORT)),
                              ("dev", tap(150, DEV) + tap(200, DEV_EXPORT))):
            with self.subTest(where):
                d, data = play("export_" + where, record(4, 1234.5), script, 240, debug=where == "dev")
                self.assertEqual(errors(d), [])
                exported = os.path.join(data, "save-export.data")
                self.assertTrue(os.path.exists(exported), "no export from the %s panel" % where)
                with open(exported, "rb") as a, open(os.path.join(data, "save.data"), "rb") as b:
                    self.assertEqual(a.read(), b.read())
                rec = read_save(exported)
                self.assertEqual(rec["level"], 4)
                self.assertEqual(rec["gameValues"]["Money"]["current"], 1234.5)
                self.assertEqual(rec["upgradeData"]["Power"], 2)
                notice = "Canvas/Settings/Notice" if where == "settings" else "Canvas/Menu/Notice"
                self.assertIn("exported to " + exported, text_of(d, notice + "/Text") or "")
                self.assertTrue(looks_good(d, notice), "an export that went through looks like a success")

    def test_a_good_import_becomes_the_progress(self):
        path = os.path.join(WORK, "import.data")
        os.makedirs(WORK, exist_ok=True)
        write_save(record(11, 77), path)
        with open(path, "rb") as f:
            imported = f.read()
        d, data = play("import_good", record(2, 5), tap(150, SET) + tap(200, SETTINGS_IMPORT), 420,
                       import_bytes=imported)
        self.assertEqual(errors(d), [])
        with open(os.path.join(data, "save.data"), "rb") as f:
            self.assertEqual(f.read(), imported)
        self.assertEqual(d["statics"]["BA"]["SaveData"]["level"], 11)
        self.assertEqual(d["statics"]["BA"]["SaveData"]["gameValues"]["Money"]["current"], 77)
        self.assertEqual(text_of(d, "Canvas/Menu/Level"), "LEVEL 12", "the reloaded menu shows the imported level")
        self.assertIn("was imported: level 12", text_of(d, "Canvas/Menu/Notice/Text") or "")
        self.assertTrue(looks_good(d, "Canvas/Menu/Notice"), "an import that went through looks like a success")

    def test_a_file_that_is_no_save_changes_nothing(self):
        path = os.path.join(WORK, "import.data")
        os.makedirs(WORK, exist_ok=True)
        write_save(record(11, 77), path)
        with open(path, "rb") as f:
            good = f.read()
        for name, bad in (("truncated", good[:len(good) // 2]), ("wrong_first_byte", b"\x7f" + good[1:]),
                          ("garbage", b"GIF89a" + bytes(range(256)) * 4)):
            with self.subTest(name):
                d, data = play("import_" + name, record(2, 5), tap(150, SET) + tap(200, SETTINGS_IMPORT), 300,
                               import_bytes=bad)
                self.assertEqual(read_save(os.path.join(data, "save.data"))["level"], 2)
                self.assertEqual(d["statics"]["BA"]["SaveData"]["level"], 2)
                self.assertFalse([f for f in os.listdir(data) if ".bad-" in f], "nothing was damaged")
                shown = text_of(d, "Canvas/Settings/Notice/Text") or ""
                self.assertIn("is not a save of this game", shown)
                self.assertIn("your progress is kept", shown)
                self.assertFalse(looks_good(d, "Canvas/Settings/Notice"), "a refused import looks like trouble")
                self.assertEqual(len(errors(d)), 1, errors(d))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
