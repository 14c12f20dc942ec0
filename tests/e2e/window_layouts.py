#!/usr/bin/env python3
"""Plays the real game window under Xvfb at phone screen sizes, as a player
would (splash, menu, car, mode, level 1; then a level parked by the
autopilot, for the completion panel and its map), and at every screen checks each
shown control the game reports with --list-ui: drawn on the screen, taking
touches over at least 48 dp-equivalent (the short side counts as 390 dp),
sharing no touch area with another control, pedals kept apart. Upright it
checks for the turn-your-phone card. Saves a screenshot per size (F12, the
game's --screenshot-key) into OUT_DIR for a person to look at.

usage: window_layouts.py BAYPARK OUT_DIR [WxH ...]"""

import json
import os
import shutil
import subprocess
import sys
import threading
import time

import menu_walk
import xvfb as xserver

LANDSCAPE = [(844, 390), (1280, 720), (1024, 768), (2400, 1080), (2560, 1080)]
UPRIGHT = [(390, 844)]
PEDALS = ("Accelerator", "Brake", "GearSlider")



class Game:
    def __init__(self, baypark, size, out_dir, extra=(), tag=""):
        self.w, self.h = size
        self.xvfb, self.display = xserver.start(self.w, self.h)
        self.env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy")
        self.save = os.path.join(out_dir, f"save-{self.w}x{self.h}{tag}")
        shutil.rmtree(self.save, ignore_errors=True)
        self.shots = os.path.join(out_dir, f"{self.w}x{self.h}{tag}")
        self.proc = subprocess.Popen([baypark, "--save", self.save, "--list-ui", "--offline", "--window",
                                      f"{self.w}x{self.h}", "--screenshot-key", self.shots, *extra], env=self.env,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, bufsize=1)
        self.frames = {}
        self.lock = threading.Lock()
        self.saved = []
        threading.Thread(target=self._read, daemon=True).start()
        threading.Thread(target=self._read_log, daemon=True).start()
        self.window = xserver.game_window(self.env)

    def _read(self):
        for line in self.proc.stdout:
            try:
                item = json.loads(line)
            except ValueError:
                continue
            if "ui" in item:
                with self.lock:
                    self.frames.setdefault(item["frame"], []).append(item)

    def _read_log(self):
        for line in self.proc.stderr:
            if "screenshot saved:" in line:
                with self.lock:
                    self.saved.append(line.split("screenshot saved:")[1].strip())

    def snapshot(self):
        with self.lock:
            if not self.frames:
                return []
            return list(self.frames[max(self.frames)])

    def wait_for(self, suffix, seconds):
        end = time.time() + seconds
        while time.time() < end:
            hits = [e for e in self.snapshot() if e["ui"].endswith(suffix)]
            if hits:
                return hits[-1]
            if self.proc.poll() is not None:
                raise SystemExit(f"the game quit (code {self.proc.returncode}) while waiting for {suffix}")
            time.sleep(0.1)
        raise SystemExit(f"{self.w}x{self.h}: {suffix} was not reported on screen within {seconds} s")

    def click(self, suffix, seconds=10):
        r = self.wait_for(suffix, seconds)
        x, y = r["x"] + r["w"] // 2, r["y"] + r["h"] // 2
        subprocess.run(["xdotool", "mousemove", "--window", self.window, str(x), str(y), "click", "1"], env=self.env,
                       check=True)
        time.sleep(0.8)

    def screenshot(self):
        before = len(self.saved)
        subprocess.run(["xdotool", "key", "--window", self.window, "F12"], env=self.env, check=True)
        end = time.time() + 5
        while time.time() < end:
            with self.lock:
                if len(self.saved) > before:
                    return self.saved[-1]
            time.sleep(0.1)
        raise SystemExit(f"{self.w}x{self.h}: no screenshot was saved")

    def close(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(10)
        self.xvfb.terminate()
        self.xvfb.wait(10)


def is_control(e):
    return any(k in e.get("kinds", []) for k in ("Button", "Slider", "PointerArea"))


def faults(game, screen, within=""):
    """Every fault of the controls shown now, one line each; with `within`,
    of those under that element only (the others lie under its shade)."""
    w, h = game.w, game.h
    dp = min(w, h) / 390.0
    controls = []
    for e in game.snapshot():
        if not is_control(e) or e.get("alpha", 1.0) <= 0.01 or within not in e["ui"]:
            continue
        t = e.get("touch", e)
        backdrop = "PointerArea" in e["kinds"] and "Button" not in e["kinds"] and e["w"] * e["h"] >= 0.8 * w * h
        if not backdrop:
            controls.append((e, t))
    out = []
    for e, t in controls:
        where = f"{screen}: {e['ui']} at {e['x']},{e['y']} {e['w']}x{e['h']}"
        if e["x"] < -1 or e["y"] < -1 or e["x"] + e["w"] > w + 1 or e["y"] + e["h"] > h + 1:
            out.append(where + " is off the screen")
        if min(t["w"], t["h"]) < 48 * dp - 1.5:
            out.append(where + f" takes touches over {min(t['w'], t['h']) / dp:.0f} dp, less than 48")
    for i, (a, ta) in enumerate(controls):
        for b, tb in controls[i + 1:]:
            if b["ui"].startswith(a["ui"] + "/") or a["ui"].startswith(b["ui"] + "/"):
                continue
            pedals = a["name"] in PEDALS and b["name"] in PEDALS
            gap = 8 * dp if pedals else 0
            ox = min(ta["x"] + ta["w"], tb["x"] + tb["w"]) - max(ta["x"], tb["x"])
            oy = min(ta["y"] + ta["h"], tb["y"] + tb["h"]) - max(ta["y"], tb["y"])
            if ox > -gap + 1.5 and oy > -gap + 1.5:
                out.append(f"{screen}: {a['ui']} and {b['ui']} " + ("are too close" if pedals else "share touch area"))
    if not controls:
        out.append(f"{screen}: no controls reported")
    return out


def landscape(baypark, size, out_dir):
    game = Game(baypark, size, out_dir)
    found, shots = [], []
    try:
        def check(screen, wait_for, seconds=10):
            game.wait_for(wait_for, seconds)
            time.sleep(1.2)  # pop-ins settle and the list catches up
            found.extend(faults(game, screen))

        for step, (screen, control) in enumerate(menu_walk.TO_LEVEL_ONE):
            check(screen, control, 20 if step == 0 else 10)
            if step < 2:
                shots.append(game.screenshot())  # the main menu and car selection
            game.click(control)
        check("driving", "Hud/PauseBtn", 25)
        shots.append(game.screenshot())
        game.click("Hud/PauseBtn")
        check("pause", "PausePanel/Card/Resume")
        shots.append(game.screenshot())
    finally:
        game.close()
    return found, shots


def overlaps(a, b):
    return (min(a["x"] + a["w"], b["x"] + b["w"]) - max(a["x"], b["x"]) > 0 and
            min(a["y"] + a["h"], b["y"] + b["h"]) - max(a["y"], b["y"]) > 0)


def completion(baypark, size, out_dir):
    """Level 4 parked by the autopilot: the completion panel with the map of
    the player's line beside the card, on the screen and over no control."""
    game = Game(baypark, size, out_dir, ["--level", "4", "--autopilot"], "-parked")
    found, shots = [], []
    try:
        game.wait_for("CompletePanel/Card/Buttons/Next", 90)
        time.sleep(1.2)
        # The panel's shade covers the whole screen: the driving controls
        # left under it take no touch.
        found.extend(faults(game, "completion", "CompletePanel/"))
        shown = game.snapshot()
        maps = [e for e in shown if e["ui"].endswith("CompletePanel/MapCard")]
        if not maps:
            found.append("completion: no map beside the card")
        for m in maps:
            if m["x"] < -1 or m["y"] < -1 or m["x"] + m["w"] > size[0] + 1 or m["y"] + m["h"] > size[1] + 1:
                found.append(f"completion: the map at {m['x']},{m['y']} {m['w']}x{m['h']} runs off the screen")
            for e in shown:
                if is_control(e) and e.get("alpha", 1.0) > 0.01 and "/CompletePanel/Card/" in "/" + e["ui"] and \
                        overlaps(m, e.get("touch", e)):
                    found.append(f"completion: the map lies over {e['ui']}")
        shots.append(game.screenshot())
    finally:
        game.close()
    return found, shots


def upright(baypark, size, out_dir):
    game = Game(baypark, size, out_dir)
    found, shots = [], []
    try:
        game.wait_for("TurnPhoneCard", 20)
        time.sleep(4.0)  # the menu takes over behind the card
        card = game.wait_for("TurnPhoneCard", 5)
        if card["w"] < size[0] - 1 or card["h"] < size[1] - 1:
            found.append(f"upright: the turn card covers {card['w']}x{card['h']}, not the whole screen")
        for e in game.snapshot():
            if e["ui"].startswith("TurnPhoneCard/Body/") and (e["x"] < 0 or e["x"] + e["w"] > size[0]):
                found.append(f"upright: {e['ui']} runs off the screen")
        if not any(e["ui"] == "TurnPhoneCard/Body/Title" and e.get("text") == "Turn your phone" for e in game.snapshot()):
            found.append("upright: the card does not ask to turn the phone")
        shots.append(game.screenshot())
    finally:
        game.close()
    return found, shots


def main():
    baypark, out_dir = sys.argv[1], sys.argv[2]
    sizes = [tuple(int(v) for v in a.split("x")) for a in sys.argv[3:]] or LANDSCAPE + UPRIGHT
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print(f"{tool} is missing: run scripts/setup.sh", file=sys.stderr)
            return 1
    os.makedirs(out_dir, exist_ok=True)
    all_faults = []
    for size in sizes:
        if size[0] < size[1]:
            found, shots = upright(baypark, size, out_dir)
        else:
            found, shots = landscape(baypark, size, out_dir)
            more, parked = completion(baypark, size, out_dir)
            found, shots = found + more, shots + parked
        print(f"{size[0]}x{size[1]}: {len(found)} faults; screenshots {', '.join(shots)}")
        all_faults.extend(f"{size[0]}x{size[1]} {f}" for f in found)
    for f in all_faults:
        print(f, file=sys.stderr)
    return 1 if all_faults else 0


if __name__ == "__main__":
    sys.exit(main())
