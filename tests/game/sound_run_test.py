#!/usr/bin/env python3
"""The game's sound through the executable. A scripted headless run writes its mix to a WAV file
(LUMBERLANE_AUDIO_OUT: each frame mixes exactly that frame's time), and the dump lists the
effects played with their frames: the frames after a strike, a gate and the win hold sound above
the music; with the player's switch off the file is silent and nothing plays, and turned off in
the settings panel it is silent from that frame and saved; a headless run
without the file says once that it is silent; a missing or damaged clip stops the game with a
content error naming the file. With --device the run is windowed (under Xvfb) and goes through
SDL's own disk audio driver instead.
    sound_run_test.py LUMBERLANE LUMBERLANE_SAVE WORKDIR [--device]"""
import json
import math
import os
import shutil
import struct
import subprocess
import sys
import wave

EXE, SAVE_TOOL, WORK = sys.argv[1:4]
DEVICE = "--device" in sys.argv
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DT = 1 / 60
RATE = 48000
PER_FRAME = RATE // 60  # stereo frames of sound per game frame
# Tap PLAY after the fade-in; the run strikes trees and gates by itself; G wins at frame 400. The run
# is on the level of the first speed zones (the sixth level scene, its house the log house), whose
# gates and trees stand on the centre line.
SCRIPT = "90 pointer-down 360 680\n92 pointer-up 360 680\n400 key-up G\n"
FRAMES = 520
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def run(name, env_extra=None, data=None, frames=FRAMES, assets=None, window=False):
    work = os.path.join(WORK, name)
    os.makedirs(work, exist_ok=True)
    script = os.path.join(work, "script.txt")
    with open(script, "w") as f:
        f.write(SCRIPT)
    env = dict(os.environ)
    env.pop("LUMBERLANE_AUDIO_OUT", None)
    env.pop("LUMBERLANE_NO_AUDIO", None)
    if assets:
        env["LUMBERLANE_ASSETS"] = assets
    env.update(env_extra or {})
    args = [EXE, "--fixed-dt", "%.7f" % DT, "--seed", "1", "--data-dir", data or os.path.join(work, "data"),
            "--input", script, "--frames", str(frames), "--dump", os.path.join(work, "dump.json")]
    if window:
        args = ["xvfb-run", "-a", "-s", "-screen 0 720x1280x24"] + args + ["--window", "360x640"]
    else:
        args.append("--headless")
    p = subprocess.run(args, env=env, capture_output=True, text=True, timeout=120)
    dump = None
    if os.path.exists(os.path.join(work, "dump.json")):
        with open(os.path.join(work, "dump.json")) as f:
            dump = json.load(f)
    return p, dump


def samples_of_wav(path):
    w = wave.open(path)
    assert w.getnchannels() == 2 and w.getsampwidth() == 2 and w.getframerate() == RATE, path
    raw = w.readframes(w.getnframes())
    return [v / 32768 for v in struct.unpack("<%dh" % (len(raw) // 2), raw)]


def samples_of_raw_float(path):
    with open(path, "rb") as f:
        raw = f.read()
    return list(struct.unpack("<%df" % (len(raw) // 4), raw))


def rms(s, first_frame, frames):
    """RMS of the sound mixed during game frames first_frame .. first_frame + frames - 1."""
    a = s[(first_frame - 1) * PER_FRAME * 2:(first_frame - 1 + frames) * PER_FRAME * 2]
    return math.sqrt(sum(x * x for x in a) / max(1, len(a)))


def played(dump):
    return dump["statics"].get("SoundManager", {}).get("played", []) if dump else []


def audio_lines(dump):
    return [e["text"] for e in dump["log"] if e["text"].startswith("audio:")] if dump else []


def first(dump, names):
    return next((p["frame"] for p in played(dump) if p["sound"] in names), None)


def gates_level(name):
    """A data folder whose record opens the sixth level scene."""
    data = os.path.join(WORK, name, "data")
    os.makedirs(data, exist_ok=True)
    record = os.path.join(WORK, name + ".json")
    with open(record, "w") as f:
        json.dump({"level": 5, "houseIndex": 5, "houseRepeatCounter": 0, "houseSceneIndex": 6}, f)
    w = subprocess.run([SAVE_TOOL, "write", record, os.path.join(data, "save.data")], capture_output=True, text=True)
    check(w.returncode == 0, "save write: %s" % w.stderr)
    return data


def headless_mix():
    wav_file = os.path.join(WORK, "mix.wav")
    p, dump = run("on", {"LUMBERLANE_AUDIO_OUT": wav_file}, data=gates_level("on"))
    check(p.returncode == 0 and dump, "scripted run: status %d, %s" % (p.returncode, p.stderr[-300:]))
    if not dump:
        return
    check(dump["statics"]["BA"]["gameStatus"] == "Win", "the scripted run is won")
    s = samples_of_wav(wav_file)
    check(abs(len(s) // 2 - FRAMES * PER_FRAME) <= 2, "the file holds every frame's sound: %d samples" % len(s))
    check(audio_lines(dump) == ["audio: writing the mix to " + wav_file], "one audio line: %s" % audio_lines(dump))
    # The menu before PLAY: the music alone.
    music = rms(s, 50, 36)
    check(music > 0.01, "the menu plays its music (RMS %.4f)" % music)
    strike = first(dump, {"HitWood", "HitStone", "HitGlass", "HitMetal", "HitBrick"})
    gate = first(dump, {"GateHit"})
    win = first(dump, {"Win"})
    for name, frame in (("a strike", strike), ("a gate struck", gate), ("the win", win)):
        check(frame is not None, "the run plays %s" % name)
        if frame is None:
            continue
        level = rms(s, frame, 6)  # the 100 ms after it
        check(level > 2 * music, "%s at frame %d is heard: RMS %.4f against the music's %.4f" % (name, frame, level,
                                                                                              music))
    peak = max(abs(v) for v in s)
    check(peak < 0.999, "the mix does not clip (peak %.3f)" % peak)


def switch_off():
    data = os.path.join(WORK, "off", "data")
    os.makedirs(data, exist_ok=True)
    record = {"level": 1, "sounds": False, "haptics": True, "upgradeData": {}, "gameValues": {}, "houseIndex": 0,
              "houseRepeatCounter": 0, "houseSceneIndex": 1, "houseBuildDataSequential": {}, "houseBuildData": {},
              "firstLoopCompleted": False}
    with open(os.path.join(WORK, "off.json"), "w") as f:
        json.dump(record, f)
    w = subprocess.run([SAVE_TOOL, "write", os.path.join(WORK, "off.json"), os.path.join(data, "save.data")],
                       capture_output=True, text=True)
    check(w.returncode == 0, "save write: %s" % w.stderr)
    wav_file = os.path.join(WORK, "off.wav")
    p, dump = run("off", {"LUMBERLANE_AUDIO_OUT": wav_file}, data=data)
    check(p.returncode == 0 and dump, "switch off run: %s" % p.stderr[-300:])
    if not dump:
        return
    check(dump["statics"]["BA"]["gameStatus"] == "Win", "the run with the switch off is won")
    s = samples_of_wav(wav_file)
    check(len(s) > 0 and max(abs(v) for v in s) == 0, "with the switch off nothing is mixed")
    check(played(dump) == [], "with the switch off nothing plays: %s" % played(dump)[:3])


def position_of(dump, path):
    for o in dump["objects"]:
        if o["path"] == path and o["activeInHierarchy"]:
            return o["position"][:2]
    return None


def tap(frame, at):
    return "%d pointer-down %d %d\n%d pointer-up %d %d\n" % (frame, at[0], at[1], frame + 2, at[0], at[1])


def switch_in_settings():
    """The player turns SOUNDS off in the settings panel: silent from that frame on, and saved."""
    global SCRIPT
    kept = SCRIPT
    try:
        # Where the panel's buttons are, from the menu as it stands.
        _, menu = run("menu", frames=85)
        settings = menu and position_of(menu, "Canvas/Menu/Settings")
        check(settings is not None, "the menu shows its settings button")
        if not settings:
            return
        SCRIPT = tap(86, settings)
        _, panel = run("panel", frames=100)
        switch = panel and position_of(panel, "Canvas/Settings/SOUNDS/Switch")
        check(switch is not None, "the settings panel shows the SOUNDS switch")
        if not switch:
            return
        SCRIPT = tap(86, settings) + tap(120, switch)
        wav_file = os.path.join(WORK, "toggled.wav")
        p, dump = run("toggled", {"LUMBERLANE_AUDIO_OUT": wav_file}, frames=200)
        check(p.returncode == 0 and dump, "toggle run: %s" % p.stderr[-300:])
        if not dump:
            return
        s = samples_of_wav(wav_file)
        before, after = rms(s, 60, 26), rms(s, 123, 70)
        check(before > 0.01, "music in the menu before the switch (RMS %.4f)" % before)
        check(after == 0, "silent at once after the switch is turned off (RMS %.6f)" % after)
        check(dump["statics"]["BA"]["SaveData"]["sounds"] is False, "the dump's record has the switch off")
        saved = subprocess.run([SAVE_TOOL, "dump", os.path.join(WORK, "toggled", "data", "save.data")],
                               capture_output=True, text=True)
        check(saved.returncode == 0 and json.loads(saved.stdout or "{}").get("sounds") is False,
              "save.data has the switch off: %s" % saved.stderr)
    finally:
        SCRIPT = kept


def silent_headless():
    p, dump = run("silent", frames=120)
    check(p.returncode == 0 and dump, "headless run: %s" % p.stderr[-300:])
    lines = audio_lines(dump)
    check(len(lines) == 1 and "plays on silently" in lines[0], "a headless run says once it is silent: %s" % lines)


def broken_clips():
    for case, content in (("damaged", b"RIFF\x10\x00\x00\x00WAVEjunkjunkjunk"), ("missing", None),
                          ("cut short", None)):
        assets = os.path.join(WORK, "assets_" + case.replace(" ", "_"))
        shutil.rmtree(assets, ignore_errors=True)
        shutil.copytree(os.path.join(ROOT, "assets"), assets, copy_function=os.symlink)  # links to the shipped files
        clip = os.path.join(assets, "Sounds", "coin_2.wav")
        with open(clip, "rb") as f:
            whole = f.read()
        os.remove(clip)  # the link, not the shipped file
        if case == "cut short":
            with open(clip, "wb") as f:
                f.write(whole[:len(whole) // 2])
        elif case == "damaged":
            with open(clip, "wb") as f:
                f.write(content)
        p, _ = run("broken_" + case.replace(" ", "_"), assets=assets, frames=5)
        check(p.returncode == 1 and "content error" in p.stderr and "Sounds/coin_2.wav" in p.stderr,
              "a %s clip is a content error naming the file: status %d, %s" % (case, p.returncode, p.stderr[-300:]))


def device():
    raw = os.path.join(WORK, "disk.raw")
    if os.path.exists(raw):
        os.remove(raw)
    p, dump = run("device", {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": raw},
                  frames=200, window=True)  # the menu's music, PLAY, the first throws and strikes
    check(p.returncode == 0 and dump, "windowed run: %s" % p.stderr[-300:])
    if not dump:
        return
    lines = audio_lines(dump)
    check(len(lines) == 1 and "SDL device (disk)" in lines[0], "the window opens SDL's device: %s" % lines)
    s = samples_of_raw_float(raw) if os.path.exists(raw) else []
    check(len(s) > 0 and max(abs(v) for v in s) > 0.05, "SDL's disk driver wrote sound (%d samples)" % len(s))
    # A window on a machine whose sound cannot be opened: the game runs on, and of sound it says
    # one line, with no lines of the sound libraries around it.
    for name, env in (("no_card", {"SDL_AUDIODRIVER": "alsa", "AUDIODEV": "nosuchpcm"}),
                      ("no_driver", {"SDL_AUDIODRIVER": "nosuchdriver"})):
        p, dump = run(name, env, frames=30, window=True)
        check(p.returncode == 0 and dump, "windowed run without sound (%s): %s" % (name, p.stderr[-300:]))
        lines = audio_lines(dump)
        check(len(lines) == 1 and "plays on silently" in lines[0], "%s: one audio line: %s" % (name, lines))
        stray = [l for l in p.stderr.splitlines() if "ALSA" in l and not l.startswith("[info] audio:")]
        check(not stray, "%s: stray lines of the sound library: %s" % (name, stray[:2]))


if __name__ == "__main__":
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    if DEVICE:
        device()
    else:
        headless_mix()
        switch_off()
        switch_in_settings()
        silent_headless()
        broken_clips()
    print("sound_run: %s" % ("all passed" if not failures else "%d failures" % len(failures)))
    sys.exit(1 if failures else 0)
