#!/usr/bin/env python3
"""Records what the car sounds like in the real game window, as a player
hears it: SDL's disk driver writes the mixed output to a file while xdotool
plays under Xvfb, and the recording is measured in windows of time.

Level 2: the music heard alone under the pause panel, then turned off in the
settings; the engine at idle, rising while the pedal is held (with the
gearbox's ticks), falling when it is let go. Level 2's lesson hides the gear
selector, so R is chosen on level 3, the reverse lesson: the selector's gear
sound and the soft beeper. The checks:
  - the engine is louder with the pedal held than at idle, and quieter again
    once it is let go; its pitch rises with the pedal;
  - the loudest engine is quieter than the music;
  - ticks stand out of the engine while the pedal is held;
  - in R the 880 Hz beeper comes and goes once a second.
The recordings stay in WORK_DIR as WAV files (and spectrograms, with sox).

usage: window_car_sound.py BAYPARK WORK_DIR"""

import array
import json
import math
import os
import shutil
import subprocess
import sys
import threading
import time

import xvfb as xserver

RATE = 44100


class Game:
    """The real program in a window, its --list-ui lines read as they come."""

    def __init__(self, baypark, env, args):
        self.env = env
        self.proc = subprocess.Popen([baypark, "--window", "844x390", "--list-ui", "--offline"] + args, env=env,
                                     stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
        self.shown = {}
        self.lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()
        self.window = xserver.game_window(env)

    def _read(self):
        for line in self.proc.stdout:
            try:
                item = json.loads(line)
            except ValueError:
                continue
            if "ui" in item:
                with self.lock:
                    self.shown[item["ui"]] = item

    def wait_for(self, suffix, seconds=10):
        end = time.time() + seconds
        while time.time() < end:
            with self.lock:
                hits = [v for k, v in self.shown.items() if k.endswith(suffix)]
            if hits:
                return hits[-1]
            if self.proc.poll() is not None:
                raise SystemExit(f"the game quit (code {self.proc.returncode}) while waiting for {suffix}")
            time.sleep(0.1)
        raise SystemExit(f"{suffix} was not reported on screen within {seconds} s")

    def xdo(self, *args):
        subprocess.run(["xdotool"] + list(args), env=self.env, check=True)

    def point(self, suffix):
        r = self.wait_for(suffix)
        return str(r["x"] + r["w"] // 2), str(r["y"] + r["h"] // 2)

    def click(self, suffix):
        x, y = self.point(suffix)
        self.xdo("mousemove", "--window", self.window, x, y, "click", "1")
        time.sleep(0.6)

    def hold(self, suffix):
        x, y = self.point(suffix)
        self.xdo("mousemove", "--window", self.window, x, y, "mousedown", "1")

    def release(self):
        self.xdo("mouseup", "1")

    def close(self):
        self.proc.terminate()
        self.proc.wait(10)


class Recording:
    """The disk driver's file: 16-bit stereo at 44.1 kHz, read as mono."""

    def __init__(self, path):
        self.path = path

    def now(self):
        """Seconds of sound written so far: where in the file this moment lies."""
        try:
            return os.path.getsize(self.path) / 4 / RATE
        except OSError:
            return 0.0

    def load(self):
        data = array.array("h")
        with open(self.path, "rb") as f:
            data.frombytes(f.read())
        if sys.byteorder != "little":
            data.byteswap()
        self.mono = [(data[i] + data[i + 1]) / 65536.0 for i in range(0, len(data) - 1, 2)]

    def part(self, start, end):
        return self.mono[max(0, int(start * RATE)):max(0, int(end * RATE))]

    def rms(self, start, end):
        p = self.part(start, end)
        return math.sqrt(sum(v * v for v in p) / len(p)) if p else 0.0

    def pitch(self, start, end):
        """The engine's firing note in Hz over the window: the shortest lag at
        which the sound (smoothed and taken at an eighth of the rate) comes
        back nearly as alike as it ever does, over lags for 25 to 400 Hz."""
        p = self.part(start, end)
        step = 8
        low = [sum(p[i:i + step]) / step for i in range(0, len(p) - step, step)]
        rate = RATE / step
        lags = range(int(rate / 400), int(rate / 25) + 1)
        n = len(low) - lags[-1]
        if n <= 0:
            return 0.0
        energy = sum(v * v for v in low[:n]) or 1e-12
        alike = {lag: sum(low[i] * low[i + lag] for i in range(n)) / energy for lag in lags}
        best = max(alike.values())
        for lag in lags[1:-1]:
            if alike[lag] >= 0.85 * best and alike[lag] >= alike[lag - 1] and alike[lag] >= alike[lag + 1]:
                return rate / lag
        return 0.0

    def tone(self, start, end, hz):
        """Goertzel power of one frequency in the window, per sample."""
        p = self.part(start, end)
        k = 2 * math.cos(2 * math.pi * hz / RATE)
        s1 = s2 = 0.0
        for v in p:
            s1, s2 = v + k * s1 - s2, s1
        return (s1 * s1 + s2 * s2 - k * s1 * s2) / max(1, len(p)) ** 2

    def transients(self, start, end, window=0.005):
        """How many short windows are far louder, in their sharp edges (the
        step from sample to sample), than the windows around them."""
        p = self.part(start, end)
        n = int(window * RATE)
        edges = [math.sqrt(sum((p[i + j + 1] - p[i + j]) ** 2 for j in range(n - 1)) / n) for i in range(0, len(p) - n, n)]
        found, i = 0, 0
        while i < len(edges):
            around = sorted(edges[max(0, i - 20):i] + edges[i + 3:i + 23])
            usual = around[len(around) // 2] if around else 0
            if usual > 0 and edges[i] > 2.5 * usual:
                found += 1
                i += 10  # one tick, not one per window
            i += 1
        return found


def save_wav(raw, wav, png):
    if not shutil.which("sox"):
        return
    subprocess.run(["sox", "-t", "raw", "-r", str(RATE), "-e", "signed", "-b", "16", "-c", "2", raw, wav], check=False)
    subprocess.run(["sox", wav, "-n", "spectrogram", "-o", png], check=False)


def main():
    baypark, work = sys.argv[1], sys.argv[2]
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print(f"{tool} is missing: run scripts/setup.sh", file=sys.stderr)
            return 1
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    save = os.path.join(work, "save")
    xvfb, display = xserver.start(1280, 720)
    marks = {}
    failures = []

    def check(ok, what):
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            failures.append(what)

    try:
        # Level 2: the music alone, then the engine alone.
        raw2 = os.path.join(work, "level2.raw")
        rec2 = Recording(raw2)
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=raw2)
        game = Game(baypark, env, ["--level", "2", "--save", save])
        try:
            game.wait_for("Hud/PauseBtn", 30)
            time.sleep(1.5)
            game.click("Hud/PauseBtn")
            time.sleep(0.5)
            marks["music"] = rec2.now()
            time.sleep(1.5)
            marks["music end"] = rec2.now()
            game.click("PausePanel/Card/Settings")
            game.click("SettingsPanel/Card/Music/MusicOff")
            # The engine alone: the parking sensors would beep at the barrier.
            game.click("SettingsPanel/Card/Aids/SensorBeeps/On")
            game.click("SettingsPanel/Card/Close")
            game.click("PausePanel/Card/Resume")
            time.sleep(1.0)
            marks["idle"] = rec2.now()
            time.sleep(1.0)
            marks["down"] = rec2.now()
            game.hold("Controls/DriveSet/Accelerator")
            time.sleep(2.0)
            marks["up"] = rec2.now()
            game.release()
            time.sleep(2.5)
            marks["end"] = rec2.now()
        finally:
            game.close()

        # Level 3: R on the selector, by the keyboard's Down held at a standstill.
        raw3 = os.path.join(work, "level3.raw")
        rec3 = Recording(raw3)
        env = dict(env, SDL_DISKAUDIOFILE=raw3)
        game = Game(baypark, env, ["--level", "3", "--save", save])
        try:
            game.wait_for("GearPanel/GearSlider", 30)
            time.sleep(2.0)
            marks["before R"] = rec3.now()
            game.xdo("keydown", "--window", game.window, "Down")
            time.sleep(0.8)
            game.xdo("keyup", "--window", game.window, "Down")
            marks["R"] = rec3.now()
            time.sleep(3.0)
            marks["R end"] = rec3.now()
        finally:
            game.close()
    finally:
        xvfb.terminate()
        xvfb.wait(10)

    print("marks (seconds into the recordings):", {k: round(v, 2) for k, v in marks.items()})
    rec2.load()
    rec3.load()
    save_wav(raw2, os.path.join(work, "level2.wav"), os.path.join(work, "level2.png"))
    save_wav(raw3, os.path.join(work, "level3.wav"), os.path.join(work, "level3.png"))

    music = rec2.rms(marks["music"], marks["music end"])
    idle = rec2.rms(marks["idle"], marks["down"])
    held = rec2.rms(marks["down"] + 1.0, marks["up"])
    let_go = rec2.rms(marks["up"] + 1.0, marks["end"])
    pitch_idle = rec2.pitch(marks["down"] - 0.4, marks["down"])
    pitch_held = rec2.pitch(marks["up"] - 0.4, marks["up"])
    pitch_let_go = rec2.pitch(marks["end"] - 0.4, marks["end"])
    print(f"RMS: music {music:.4f}, idle {idle:.4f}, pedal held {held:.4f}, let go {let_go:.4f}")
    print(f"firing note: idle {pitch_idle:.0f} Hz, pedal held {pitch_held:.0f} Hz, let go {pitch_let_go:.0f} Hz")
    check(idle > 0.002, "the engine is heard at idle with the music off")
    check(held > 1.4 * idle, "the engine is louder with the pedal held")
    check(pitch_held > 1.5 * pitch_idle, "the engine's pitch rises with the pedal")
    check(let_go < 0.8 * held, "the engine falls once the pedal is let go")
    check(pitch_let_go < 0.7 * pitch_held, "and its pitch falls back")
    check(held < music, "the engine at its loudest is quieter than the music")
    # Both up-shifts come within 1.6 s of the pedal; the barrier later.
    ticks = rec2.transients(marks["down"], marks["down"] + 1.6)
    print(f"ticks while the pedal was held: {ticks}")
    check(ticks >= 2, "the gearbox ticks at each of its two shifts")

    before = rec3.rms(marks["before R"] - 1.5, marks["before R"])
    beeps = [rec3.tone(t, t + 0.1, 880) for t in [marks["R"] + 0.1 * i for i in range(int((marks["R end"] - marks["R"]) * 10) - 1)]]
    quiet = rec3.tone(marks["before R"] - 1.5, marks["before R"], 880)
    loud = sum(1 for b in beeps if b > 20 * max(quiet, 1e-12))
    print(f"level 3: RMS before R {before:.4f}; 880 Hz windows far above the engine's: {loud} of {len(beeps)}")
    check(3 <= loud <= len(beeps) - 3, "in R the beeper comes and goes")
    clunk = rec3.transients(marks["before R"], marks["R"] + 0.3)
    check(clunk >= 1, "choosing R sounds the selector's gear")

    print(f"recordings in {work}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
