#!/usr/bin/env python3
"""The autoplay's per-level report (--report) through the executable.

- A fresh game played for three levels with --buy-upgrades: one line per level, numbered from 1;
  each line's counters add up (what the run started with, plus what it earned, less what the house
  spent, is what the end panel showed), the upgrades it says were bought are the levels save.data
  holds, and a won level has its house complete.
- A level whose house needs a material the road does not hold (the villa, of all five, on the
  first level scene, of wood alone, from a written save record) is lost, and its line names what
  the house lacked.
- Without --buy-upgrades the autoplay buys nothing; a report file that cannot be written stops the
  game with status 1 before it plays.

usage: autoplay_report_test.py GAME SAVE-TOOL WORK
"""
import json
import os
import shutil
import subprocess
import sys
import unittest

GAME, SAVE_TOOL, WORK = sys.argv[1:4]
ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
MATERIALS = ["Tree", "Stone", "Glass", "Metal", "Brick"]


def play(name, levels, *extra, record=None):
    data = os.path.join(WORK, name)
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    if record is not None:
        with open(os.path.join(data, "record.json"), "w") as f:
            json.dump(record, f)
        subprocess.run([SAVE_TOOL, "write", os.path.join(data, "record.json"), os.path.join(data, "save.data")],
                       check=True)
    report = os.path.join(WORK, name + ".jsonl")
    run = subprocess.run([GAME, "--headless", "--fixed-dt", "0.0166667", "--seed", "3", "--autoplay", "--levels",
                          str(levels), "--data-dir", data, "--report", report] + list(extra),
                         capture_output=True, text=True, timeout=120)
    if run.returncode != 0:
        raise AssertionError("the autoplay failed: " + run.stderr[-600:])
    with open(report) as f:
        lines = [json.loads(line) for line in f]
    save = json.loads(subprocess.run([SAVE_TOOL, "dump", os.path.join(data, "save.data")], check=True,
                                     capture_output=True, text=True).stdout)
    return lines, save


class AutoplayReportTest(unittest.TestCase):
    def test_a_line_per_level_whose_counters_add_up(self):
        lines, save = play("buy", 3, "--buy-upgrades")
        self.assertEqual([l["level"] for l in lines], [1, 2, 3])
        for l in lines:
            with self.subTest(level=l["level"]):
                self.assertIn(l["result"], ("won", "lost"))
                self.assertGreater(l["seconds"], 5)
                self.assertGreater(l["earned"]["Money"], 0)
                for m in ["Money"] + MATERIALS:
                    self.assertAlmostEqual(l["have"][m] + l["earned"][m] - l["spent"][m], l["end"][m], delta=0.01,
                                           msg=m)
                for m in MATERIALS:  # the house spends at most what it still needed
                    self.assertLessEqual(l["spent"][m], l["houseNeeds"][m] + 1e-6, m)
                if l["result"] == "won":
                    self.assertEqual(l["builtAfter"], 1.0)
                    self.assertEqual(l["short"], {})
        # What the lines say was bought is what the record kept.
        bought = {u: sum(l["upgrades"][u]["bought"] for l in lines) for u in save["upgradeData"]}
        self.assertEqual(bought, save["upgradeData"])
        self.assertGreater(sum(bought.values()), 0, "three levels pay for at least one upgrade")
        spent = sum(l["upgradeSpent"] for l in lines)
        self.assertGreater(spent, 0)
        self.assertAlmostEqual(lines[-1]["end"]["Money"], save["gameValues"]["Money"]["current"], delta=0.01)

    def test_a_lost_house_names_what_it_lacked(self):
        with open(os.path.join(ASSETS, "Templates", "EndGame", "EndGame.json")) as f:
            houses = next(c["fields"]["houses"] for c in json.load(f)["template"]["components"] if c["type"] == "EndGame")
        record = {"level": 0, "houseIndex": houses.index("Templates/Houses/Villa"), "houseSceneIndex": 1}
        lines, _ = play("lose", 1, record=record)
        self.assertEqual(len(lines), 1)
        l = lines[0]
        self.assertEqual((l["result"], l["scene"]), ("lost", 1))
        self.assertLess(l["builtAfter"], 1.0)
        self.assertTrue(l["short"], l)
        for m, amount in l["short"].items():
            self.assertGreater(amount, 0)
            self.assertGreater(l["houseNeeds"][m], l["end"][m], m)

    def test_a_report_that_cannot_be_written_stops_the_game_at_once(self):
        run = subprocess.run([GAME, "--headless", "--autoplay", "--levels", "1", "--data-dir",
                              os.path.join(WORK, "nowhere-data"), "--report", os.path.join(WORK, "no", "such", "r.jsonl")],
                             capture_output=True, text=True, timeout=60)
        self.assertEqual(run.returncode, 1, run.stderr[-400:])
        self.assertIn("cannot write the report", run.stderr)
        self.assertNotIn("level 1 finished", run.stderr)

    def test_without_the_switch_nothing_is_bought(self):
        lines, save = play("nobuy", 2)
        self.assertEqual(len(lines), 2)
        self.assertTrue(all(level == 0 for level in save["upgradeData"].values()), save["upgradeData"])
        self.assertEqual(sum(l["upgradeSpent"] for l in lines), 0)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
