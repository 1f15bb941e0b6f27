#!/usr/bin/env python3
"""Writes the game's sounds: assets/Sounds/*.wav (synthesised here from tones, noise, envelopes and
filters; nothing is recorded or downloaded) and assets/Templates/Audio/Sounds.json, the sound
manager with its list of effects, which the loading scene places on the persistent root.
    python3 scripts/audio/make_sounds.py            # rewrite everything it owns under assets/
    python3 scripts/audio/make_sounds.py --check    # exit 1 when a written file would change
The clips are mono 16-bit at 22050 Hz. Every random number comes from a seeded generator, so the
bytes are the same on every run."""
import math
import os
import struct
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from content.output import Output  # noqa: E402

RATE = 22050
TAU = 2 * math.pi
OUT = Output()


class Rng:
    """A 32-bit linear congruential generator: the same numbers everywhere."""

    def __init__(self, seed):
        self.s = (seed * 2654435761 + 12345) & 0xFFFFFFFF

    def next(self):
        self.s = (self.s * 1664525 + 1013904223) & 0xFFFFFFFF
        return self.s / 4294967296.0

    def uniform(self, a, b):
        return a + (b - a) * self.next()

    def noise(self):
        return self.next() * 2 - 1


def frames(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * frames(seconds)


def add(buf, part, at=0.0, gain=1.0, wrap=False):
    """Mixes `part` into `buf` from `at` seconds; with `wrap` the tail comes round to the start
    (a loop)."""
    start = frames(at)
    n = len(buf)
    for i, v in enumerate(part):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buf[j] += v * gain
    return buf


def env(n, attack, decay, hold=0.0):
    """Linear attack, optional hold, exponential decay (seconds; decay is the time constant)."""
    a, h = max(1, frames(attack)), frames(hold)
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        elif i < a + h:
            out.append(1.0)
        else:
            out.append(math.exp(-(i - a - h) / (decay * RATE)))
    return out


def fade_out(buf, seconds=0.01):
    n = min(len(buf), max(1, frames(seconds)))
    for k in range(n):
        buf[len(buf) - 1 - k] *= k / n
    return buf


def tone(freq, seconds, wave="sine", attack=0.002, decay=0.1, hold=0.0, sweep=None, vibrato=0.0):
    """One note. `freq` may be a function of time (a sweep: `sweep` = end frequency, exponential)."""
    n = frames(seconds)
    e = env(n, attack, decay, hold)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = freq * (sweep / freq) ** (t / seconds) if sweep else freq
        if vibrato:
            f *= 1 + vibrato * math.sin(TAU * 6 * t)
        phase += f / RATE
        p = phase % 1.0
        if wave == "sine":
            v = math.sin(TAU * p)
        elif wave == "tri":
            v = 4 * abs(p - 0.5) - 1
        elif wave == "square":
            v = 1.0 if p < 0.5 else -1.0
        else:  # saw
            v = 2 * p - 1
        out.append(v * e[i])
    return out


def noise(rng, seconds, attack=0.001, decay=0.05, hold=0.0):
    n = frames(seconds)
    e = env(n, attack, decay, hold)
    return [rng.noise() * e[i] for i in range(n)]


def lowpass(buf, cutoff, end=None):
    """One-pole low-pass; with `end` the cutoff moves exponentially over the clip."""
    y, out, n = 0.0, [], max(1, len(buf))
    for i, x in enumerate(buf):
        c = cutoff * (end / cutoff) ** (i / n) if end else cutoff
        a = 1 - math.exp(-TAU * c / RATE)
        y += a * (x - y)
        out.append(y)
    return out


def highpass(buf, cutoff):
    low = lowpass(buf, cutoff)
    return [x - l for x, l in zip(buf, low)]


def bandpass(buf, center, q=4.0, end=None):
    """A two-pole band-pass (constant peak gain); with `end` the centre sweeps."""
    x1 = x2 = y1 = y2 = 0.0
    out, n = [], max(1, len(buf))
    for i, x in enumerate(buf):
        c = center * (end / center) ** (i / n) if end else center
        w = TAU * min(c, RATE * 0.45) / RATE
        alpha = math.sin(w) / (2 * q)
        a0 = 1 + alpha
        b0, b2 = alpha / a0, -alpha / a0
        a1, a2 = -2 * math.cos(w) / a0, (1 - alpha) / a0
        y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, x, y1, y
        out.append(y)
    return out


def normalize(buf, peak):
    top = max(1e-9, max(abs(v) for v in buf))
    return [v * peak / top for v in buf]


def trim(buf, floor=0.002):
    """Drops the tail once it has decayed below `floor` (the clips stay small)."""
    end = len(buf)
    while end > 1 and abs(buf[end - 1]) < floor:
        end -= 1
    return buf[:end]


def wav(buf):
    pcm = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in buf)
    return (b"RIFF" + struct.pack("<I", 36 + len(pcm)) + b"WAVEfmt " +
            struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16) + b"data" + struct.pack("<I", len(pcm)) + pcm)


def note(name):
    """"A4" = 440 Hz; sharps as "C#5"."""
    names = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1, "A": 0, "A#": 1,
             "B": 2}
    return 440.0 * 2 ** ((names[name[:-1]] + 12 * (int(name[-1]) - 4)) / 12)


# ---- effects ---------------------------------------------------------------------------------
# Each maker takes (rng, variant) and returns samples; variants of one effect differ a little.

def throw(rng, v):
    whoosh = bandpass(noise(rng, 0.22, attack=0.06, decay=0.05), 500 + 80 * v, q=2.0, end=1800 + 150 * v)
    return whoosh


def thud(freq, seconds=0.18, decay=0.05):
    return tone(freq, seconds, "sine", attack=0.001, decay=decay, sweep=freq * 0.6)


def hit_wood(rng, v):
    body = thud(170 + 25 * v, 0.2, 0.045)
    knock = bandpass(noise(rng, 0.2, decay=0.02), 900 + 120 * v, q=3.0)
    return add(add(silence(0.2), body), knock, gain=1.4)


def hit_stone(rng, v):
    body = thud(95 + 12 * v, 0.24, 0.06)
    grit = lowpass(noise(rng, 0.24, decay=0.05), 1400 + 200 * v)
    return add(add(silence(0.24), body, gain=0.9), grit, gain=1.6)


def hit_glass(rng, v):
    out = silence(0.45)
    for k, f in enumerate([2200, 3140, 4410]):
        add(out, tone(f * (1 + 0.03 * v), 0.45, "sine", decay=0.09 - 0.02 * k), gain=0.35)
    add(out, highpass(noise(rng, 0.08, decay=0.012), 3000), gain=0.9)
    return out


def hit_metal(rng, v):
    out = silence(0.6)
    base = 420 + 35 * v
    for ratio, g, d in [(1.0, 0.5, 0.2), (2.76, 0.35, 0.12), (5.4, 0.2, 0.07), (8.9, 0.1, 0.04)]:
        add(out, tone(base * ratio, 0.6, "sine", decay=d), gain=g)
    add(out, bandpass(noise(rng, 0.05, decay=0.008), 2500, q=1.5), gain=0.8)
    return out


def hit_brick(rng, v):
    body = thud(130 + 15 * v, 0.22, 0.05)
    crunch = bandpass(noise(rng, 0.22, decay=0.04), 650 + 90 * v, q=1.5)
    return add(add(silence(0.22), body, gain=0.8), crunch, gain=1.8)


def tree_fall(rng, v):
    out = silence(0.75)
    creak = lowpass(tone(95, 0.35, "saw", attack=0.05, decay=0.3, vibrato=0.08), 700)
    add(out, creak, gain=0.35)
    add(out, bandpass(noise(rng, 0.45, attack=0.2, decay=0.1), 400, q=1.5, end=1200), at=0.1, gain=0.8)
    add(out, thud(80, 0.3, 0.08), at=0.45, gain=1.0)
    add(out, lowpass(noise(rng, 0.3, decay=0.06), 900), at=0.45, gain=0.8)
    return out


def tower_break(rng, v):
    out = silence(0.9)
    add(out, thud(70, 0.4, 0.12), gain=1.0)
    for k in range(9):
        at = rng.uniform(0.0, 0.55)
        add(out, lowpass(noise(rng, 0.18, decay=0.03), rng.uniform(700, 2200)), at=at, gain=rng.uniform(0.4, 0.8))
    return out


def gate_hit(rng, v):
    return add(tone(880 + 110 * v, 0.09, "square", decay=0.025), lowpass(tone(1760, 0.09, "tri", decay=0.02), 4000),
               gain=0.5)


def arpeggio(names, step, length, wave="tri", decay=0.12, gain=0.5):
    out = silence(length)
    for k, nm in enumerate(names):
        add(out, tone(note(nm), min(0.5, length - k * step), wave, decay=decay), at=k * step, gain=gain)
    return out


def gate_good(rng, v):
    return lowpass(arpeggio(["C5", "E5", "G5", "C6"], 0.06, 0.5), 5000)


def gate_bad(rng, v):
    out = lowpass(tone(330, 0.4, "square", attack=0.005, decay=0.2, sweep=150), 1500)
    return add(out, lowpass(tone(311, 0.4, "saw", decay=0.2, sweep=140), 1200), gain=0.5)


def plank_break(rng, v):
    out = silence(0.35)
    add(out, highpass(noise(rng, 0.04, decay=0.006), 1500), gain=1.2)
    add(out, hit_wood(rng, v), at=0.01, gain=0.7)
    for k in range(4):
        add(out, bandpass(noise(rng, 0.05, decay=0.01), rng.uniform(1200, 2500), q=4), at=0.04 + 0.05 * k, gain=0.5)
    return out


def year_lane_lit(rng, v):
    return add(tone(note("E6"), 0.3, "sine", decay=0.09), tone(note("B6"), 0.3, "sine", decay=0.06), gain=0.4)


def year_up(rng, v):
    out = add(silence(0.75), lowpass(tone(300, 0.35, "tri", attack=0.01, decay=0.25, sweep=1200), 4000))
    return add(out, arpeggio(["G5", "C6", "E6"], 0.07, 0.55, "sine", decay=0.1, gain=0.7), at=0.2)


def year_down(rng, v):
    out = add(silence(0.7), lowpass(tone(900, 0.4, "tri", attack=0.01, decay=0.25, sweep=220), 3000))
    return add(out, arpeggio(["E5", "C5", "A4"], 0.08, 0.5, "sine", decay=0.1, gain=0.6), at=0.2)


def knock_back(rng, v):
    out = tone(260, 0.4, "sine", attack=0.003, decay=0.15, sweep=90, vibrato=0.25)
    return add(out, lowpass(noise(rng, 0.1, decay=0.02), 800), gain=0.7)


def damage(rng, v):
    buzz = lowpass(tone(110, 0.32, "saw", attack=0.003, decay=0.12, vibrato=0.05), 1800)
    return add(buzz, lowpass(noise(rng, 0.15, decay=0.04), 2500), gain=0.5)


def coin(rng, v):
    first, second = [("B5", "E6"), ("C6", "F6"), ("A5", "D6")][v]
    out = silence(0.22)
    add(out, tone(note(first), 0.07, "square", decay=0.03), gain=0.35)
    add(out, tone(note(second), 0.16, "square", decay=0.05), at=0.055, gain=0.35)
    return lowpass(out, 6000)


def material(rng, v):
    pop = tone(380 + 60 * v, 0.12, "sine", decay=0.025, sweep=260 + 40 * v)
    return add(pop, bandpass(noise(rng, 0.05, decay=0.008), 1800, q=2), gain=0.5)


def block_break(rng, v):
    out = silence(0.4)
    add(out, thud(110 + 20 * v, 0.25, 0.05), gain=0.8)
    add(out, lowpass(noise(rng, 0.35, decay=0.07), 1800 + 300 * v), gain=1.5)
    return out


def house_piece(rng, v):
    return add(thud(200 + 30 * v, 0.16, 0.035), bandpass(noise(rng, 0.1, decay=0.015), 1200 + 150 * v, q=3),
               gain=1.0)


def house_complete(rng, v):
    out = arpeggio(["C5", "E5", "G5", "C6", "E6"], 0.09, 1.1, "tri", decay=0.25, gain=0.4)
    for nm in ["C5", "E5", "G5"]:
        add(out, tone(note(nm), 0.6, "sine", attack=0.02, decay=0.25), at=0.45, gain=0.3)
    return out


def jingle(names, chord, seconds, wave):
    out = silence(seconds)
    step = 0.13
    for k, nm in enumerate(names):
        add(out, tone(note(nm), 0.4, wave, attack=0.005, decay=0.14), at=k * step, gain=0.45)
    end = len(names) * step
    for nm in chord:
        add(out, tone(note(nm), seconds - end, wave, attack=0.01, hold=0.2, decay=0.3), at=end, gain=0.28)
    return fade_out(lowpass(out, 5000), 0.05)


def win(rng, v):
    return jingle(["C5", "E5", "G5", "C6", "G5", "C6"], ["C5", "E5", "G5", "C6"], 1.7, "tri")


def lose(rng, v):
    return jingle(["G4", "F#4", "F4", "E4"], ["C4", "D#4", "G4"], 1.5, "saw")


def tap(rng, v):
    return add(tone(1200, 0.04, "sine", decay=0.008), highpass(noise(rng, 0.015, decay=0.003), 2000), gain=0.4)


def upgrade(rng, v):
    out = arpeggio(["E5", "G#5", "B5", "E6"], 0.05, 0.45, "square", decay=0.06, gain=0.3)
    return add(lowpass(out, 4500), highpass(noise(rng, 0.3, attack=0.1, decay=0.06), 5000), gain=0.15)


def site_piece(rng, v):
    return add(thud(160 + 25 * v, 0.18, 0.04), bandpass(noise(rng, 0.12, decay=0.02), 700 + 100 * v, q=2), gain=1.3)


def site_paint(rng, v):
    out = lowpass(noise(rng, 0.7, attack=0.08, hold=0.3, decay=0.12), 900)
    for k in range(6):
        add(out, tone(rng.uniform(300, 600), 0.08, "sine", decay=0.02, sweep=rng.uniform(700, 1100)),
            at=0.05 + 0.1 * k, gain=0.25)
    return out


# name, maker, clip count, volume in the manager, peak of the clip
EFFECTS = [
    ("Throw", throw, 2, 0.45, 0.7),
    ("HitWood", hit_wood, 3, 0.8, 0.9),
    ("HitStone", hit_stone, 3, 0.8, 0.9),
    ("HitGlass", hit_glass, 3, 0.6, 0.8),
    ("HitMetal", hit_metal, 3, 0.6, 0.8),
    ("HitBrick", hit_brick, 3, 0.8, 0.9),
    ("TreeFall", tree_fall, 1, 0.6, 0.9),
    ("TowerBreak", tower_break, 2, 0.9, 0.9),
    ("GateHit", gate_hit, 2, 0.4, 0.7),
    ("GateGood", gate_good, 1, 0.8, 0.8),
    ("GateBad", gate_bad, 1, 0.8, 0.8),
    ("PlankBreak", plank_break, 2, 0.8, 0.9),
    ("YearLaneLit", year_lane_lit, 1, 0.5, 0.7),
    ("YearUp", year_up, 1, 0.8, 0.8),
    ("YearDown", year_down, 1, 0.8, 0.8),
    ("KnockBack", knock_back, 1, 0.8, 0.9),
    ("Damage", damage, 1, 0.8, 0.9),
    ("Coin", coin, 3, 0.45, 0.7),
    ("Material", material, 3, 0.45, 0.7),
    ("BlockBreak", block_break, 2, 0.8, 0.9),
    ("HousePiece", house_piece, 3, 0.6, 0.8),
    ("HouseComplete", house_complete, 1, 0.9, 0.8),
    ("Win", win, 1, 0.9, 0.85),
    ("Lose", lose, 1, 0.9, 0.85),
    ("Tap", tap, 1, 0.6, 0.7),
    ("Upgrade", upgrade, 1, 0.8, 0.8),
    ("SitePiece", site_piece, 2, 0.7, 0.8),
    ("SitePaint", site_paint, 1, 0.6, 0.7),
]


# ---- music -----------------------------------------------------------------------------------
# Two loops of four bars at 120 beats a minute (8 s); every note's tail wraps round, so the loop
# has no seam.

BEAT = 0.5


def music_run(rng):
    out = silence(16 * BEAT)
    chords = [["C3", "E4", "G4", "C5"], ["A2", "E4", "A4", "C5"], ["F2", "F4", "A4", "C5"], ["G2", "D4", "G4", "B4"]]
    for bar, chord in enumerate(chords):
        t0 = bar * 4 * BEAT
        for b in range(4):
            add(out, lowpass(tone(note(chord[0]), 0.45, "tri", decay=0.18), 900), at=t0 + b * BEAT, gain=0.5,
                wrap=True)
            add(out, thud(110, 0.2, 0.05), at=t0 + b * BEAT, gain=0.45 if b % 2 == 0 else 0.25, wrap=True)
            add(out, highpass(noise(rng, 0.05, decay=0.012), 5000), at=t0 + b * BEAT + BEAT / 2, gain=0.18,
                wrap=True)
        for k in range(8):  # the arpeggio, in eighths
            nm = chord[1 + [0, 1, 2, 1, 0, 2, 1, 2][k]]
            add(out, lowpass(tone(note(nm), 0.3, "square", decay=0.08), 2500), at=t0 + k * BEAT / 2, gain=0.12,
                wrap=True)
    return out


def music_house(rng):
    out = silence(16 * BEAT)
    chords = [["F2", "A4", "C5", "F5"], ["C3", "G4", "C5", "E5"], ["D3", "A4", "D5", "F5"], ["A#2", "F4", "A#4", "D5"]]
    melody = ["C6", "A5", "F5", "G5", "E5", "G5", "C6", "D6", "A5", "F5", "D5", "F5", "A#5", "A5", "F5", "D5"]
    for bar, chord in enumerate(chords):
        t0 = bar * 4 * BEAT
        add(out, lowpass(tone(note(chord[0]), 1.9, "tri", attack=0.02, decay=0.8), 700), at=t0, gain=0.5, wrap=True)
        for nm in chord[1:]:
            add(out, lowpass(tone(note(nm), 1.95, "saw", attack=0.25, hold=0.8, decay=0.4), 1100), at=t0, gain=0.07,
                wrap=True)
        for b in range(4):
            mallet = add(tone(note(melody[bar * 4 + b]), 0.45, "sine", decay=0.12),
                         tone(note(melody[bar * 4 + b]) * 4, 0.1, "sine", decay=0.015), gain=0.3)
            add(out, mallet, at=t0 + b * BEAT, gain=0.3, wrap=True)
            add(out, highpass(noise(rng, 0.04, decay=0.01), 6000), at=t0 + b * BEAT + BEAT / 2, gain=0.08, wrap=True)
    return out


MUSIC = [("MusicRun", music_run, 0.35, 0.8), ("MusicHouse", music_house, 0.35, 0.8)]


def snake(name):
    return "".join("_" + c.lower() if c.isupper() and i else c.lower() for i, c in enumerate(name))


def main():
    sounds = []
    for index, (name, maker, count, volume, peak) in enumerate(EFFECTS):
        clips = []
        for v in range(count):
            path = "Sounds/%s_%d" % (snake(name), v + 1)
            OUT.add(path + ".wav", wav(fade_out(trim(normalize(maker(Rng(index * 16 + v), v), peak)))))
            clips.append(path)
        sounds.append({"name": name, "sound": name, "volume": volume, "clips": clips})
    for index, (name, maker, volume, peak) in enumerate(MUSIC):
        path = "Sounds/%s" % snake(name)
        OUT.add(path + ".wav", wav(normalize(maker(Rng(1000 + index)), peak)))
        sounds.append({"name": name, "sound": name, "volume": volume, "clips": [path]})
    OUT.add("Templates/Audio/Sounds.json", {"template": {
        "name": "Sounds", "components": [{"type": "SoundManager", "fields": {"soundList": sounds}}]}})
    return OUT.finish()


if __name__ == "__main__":
    sys.exit(main())
