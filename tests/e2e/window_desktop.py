#!/usr/bin/env python3
"""The game's window by the desktop's conventions, under Xvfb with a real
window manager (openbox), driven with xdotool as a player would:

- the window's class is the launcher's id (io.github.baypark.Baypark), so a
  dock groups the window with its menu entry;
- F11 makes the 844x390 window cover the 1280x720 screen, Alt+Enter brings
  it back (without pressing the menu's focused button), F11 again; the
  choice is in the saved record and the next start opens fullscreen
  (--window asks for a window this once);
- F12 saves the frame into the pictures folder of the player's
  user-dirs.dirs, under Baypark/, and the note on screen names the file; a
  folder that cannot be made is named in the log and the note says so.

usage: window_desktop.py BAYPARK WORK_DIR"""

import glob
import json
import os
import shutil
import sqlite3
import struct
import subprocess
import sys
import threading
import time

import xvfb as xserver

APP_ID = "io.github.baypark.Baypark"
SCREEN = (1280, 720)
WINDOW = (844, 390)


def fail(message):
    raise SystemExit("FAIL: " + message)


class Game:
    def __init__(self, baypark, env, args):
        self.proc = subprocess.Popen([baypark, *args], env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                     text=True, bufsize=1)
        self.lines = []
        self.lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()
        self.env = env
        self.window = self._find_window()

    def _read(self):
        for line in self.proc.stdout:
            with self.lock:
                self.lines.append(line.rstrip("\n"))

    def _find_window(self):
        end = time.time() + 15
        while time.time() < end:
            if self.proc.poll() is not None:
                fail("the game ended before its window appeared:\n" + "\n".join(self.lines[-20:]))
            out = subprocess.run(["xdotool", "search", "--classname", APP_ID], env=self.env, capture_output=True,
                                 text=True)
            ids = out.stdout.split()
            if ids:
                return ids[-1]
            time.sleep(0.1)
        names = subprocess.run(["xdotool", "search", "--name", "Baypark"], env=self.env, capture_output=True, text=True)
        fail(f"no window of class {APP_ID} appeared" + (" (there is a Baypark window of another class)"
                                                          if names.stdout.strip() else ""))

    def size(self):
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.window], env=self.env,
                             capture_output=True, text=True).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values.get("WIDTH", 0)), int(values.get("HEIGHT", 0))

    def key(self, name):
        subprocess.run(["xdotool", "windowactivate", "--sync", self.window], env=self.env, capture_output=True)
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], env=self.env, check=True)

    def wait_size(self, want, why, seconds=8):
        end = time.time() + seconds
        while time.time() < end:
            if self.size() == want:
                return
            time.sleep(0.1)
        fail(f"{why}: the window is {self.size()[0]}x{self.size()[1]}, not {want[0]}x{want[1]}")

    def wait_line(self, test, why, seconds=8):
        end = time.time() + seconds
        while time.time() < end:
            with self.lock:
                for line in self.lines:
                    if test(line):
                        return line
            time.sleep(0.1)
        fail(why + "; the game said:\n" + "\n".join(self.lines[-15:]))

    def close(self):
        self.proc.terminate()
        self.proc.wait(10)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        fail(f"{path} is not a PNG")
    return struct.unpack(">II", head[16:24])


def stored(save, key):
    db = sqlite3.connect(os.path.join(save, "save.db"))
    try:
        row = db.execute("SELECT value FROM record WHERE key = ?", (key,)).fetchone()
    finally:
        db.close()
    return row[0] if row else None


def wait_stored(save, key, want, why, seconds=3):
    """The game writes the record once the window manager has answered."""
    end = time.time() + seconds
    while time.time() < end:
        if stored(save, key) == want:
            return
        time.sleep(0.05)
    fail(f"{why} the record holds {key}={stored(save, key)}, not {want}")


def main():
    baypark, work = sys.argv[1], sys.argv[2]
    for tool in ("Xvfb", "xdotool", "openbox"):
        if not shutil.which(tool):
            print(f"{tool} is missing: run scripts/setup.sh", file=sys.stderr)
            return 1
    shutil.rmtree(work, ignore_errors=True)
    home, save = os.path.join(work, "home"), os.path.join(work, "save")
    os.makedirs(os.path.join(home, ".config"))
    with open(os.path.join(home, ".config", "user-dirs.dirs"), "w") as f:
        f.write('# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR="$HOME/Desktop"\n'
                'XDG_PICTURES_DIR="$HOME/My Shots"\n')
    server, display = xserver.start(*SCREEN)
    env = {k: v for k, v in os.environ.items() if not k.startswith("XDG_")}
    env.update(DISPLAY=display, SDL_AUDIODRIVER="dummy", HOME=home, BAYPARK_LOG="info")
    wm = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    game = None
    try:
        time.sleep(1.0)  # the window manager takes the screen
        game = Game(baypark, env, ["--save", save, "--window", f"{WINDOW[0]}x{WINDOW[1]}", "--offline", "--list-ui"])
        game.wait_size(WINDOW, "as opened")
        print(f"window {game.window} of class {APP_ID}, {WINDOW[0]}x{WINDOW[1]}")
        time.sleep(3.0)  # past the splash
        # The keys' focus on the menu, where Enter would press PLAY: the
        # fullscreen keys must not.
        game.key("Down")
        game.wait_line(lambda l: '"focused":true' in l, "the arrow key showed no focus on the menu")

        game.key("F11")
        game.wait_size(SCREEN, "after F11")
        wait_stored(save, "Fullscreen", 1, "after F11")
        game.key("alt+Return")
        game.wait_size(WINDOW, "after Alt+Enter")
        wait_stored(save, "Fullscreen", 0, "after Alt+Enter")
        game.key("F11")
        game.wait_size(SCREEN, "after F11 again")
        time.sleep(1.0)
        with game.lock:
            pressed = [l for l in game.lines if "CarSelection/" in l]
        if pressed:
            fail("Alt+Enter also pressed the focused button: the car selection came up")
        print("F11, Alt+Enter, F11: fullscreen, window, fullscreen")

        game.key("F12")
        toast = game.wait_line(lambda l: l.startswith('{"toast"'), "F12 showed no note")
        shots = glob.glob(os.path.join(home, "My Shots", "Baypark", "*.png"))
        if len(shots) != 1:
            fail(f"F12 left {len(shots)} pictures in ~/My Shots/Baypark: {os.listdir(home)}")
        name = os.path.basename(shots[0])
        if name not in json.loads(toast)["toast"]:
            fail(f"the note {toast} does not name {name}")
        if not all(c.isalnum() or c in "-." for c in name) or not name.startswith("baypark-"):
            fail(f"the picture's name {name!r} is not a plain one")
        if png_size(shots[0]) != SCREEN:
            fail(f"the picture is {png_size(shots[0])}, not the fullscreen frame {SCREEN}")
        game.key("F12")
        game.wait_line(lambda l: l.startswith('{"toast"') and name not in l, "a second F12 showed no new note")
        if len(glob.glob(os.path.join(home, "My Shots", "Baypark", "*.png"))) != 2:
            fail("a second F12 did not add a second picture")
        print(f"F12 saved {name} (the note: {json.loads(toast)['toast']}) and a second one beside it")
        game.close()
        game = None

        # The record brings the next start up fullscreen; --window asks for a window.
        game = Game(baypark, env, ["--save", save, "--offline"])
        game.wait_size(SCREEN, "started again after leaving fullscreen")
        game.close()
        # A pictures folder that cannot be made: F12 says so on screen, and
        # the log names the folder and the fault.
        blocked = os.path.join(home, "blocked")
        with open(blocked, "w") as f:
            f.write("a file where the pictures folder would be\n")
        with open(os.path.join(home, ".config", "user-dirs.dirs"), "w") as f:
            f.write('XDG_PICTURES_DIR="$HOME/blocked"\n')
        game = Game(baypark, env, ["--save", save, "--offline", "--window", f"{WINDOW[0]}x{WINDOW[1]}", "--list-ui"])
        game.wait_size(WINDOW, "started again with --window")
        print("the next start opened fullscreen; --window opened a window")
        time.sleep(1.0)
        game.key("F12")
        toast = game.wait_line(lambda l: l.startswith('{"toast"'), "F12 into a folder that cannot be made showed no note")
        if "No screenshot" not in toast:
            fail(f"F12 into a folder that cannot be made showed {toast}")
        error = game.wait_line(lambda l: "screenshot:" in l and blocked in l, "the log does not name the folder")
        game.close()
        game = None
        print(f"a pictures folder that cannot be made: {json.loads(toast)['toast']}; {error.strip()}")
    finally:
        if game:
            game.close()
        wm.terminate()
        wm.wait(10)
        server.terminate()
        server.wait(10)
    return 0


if __name__ == "__main__":
    sys.exit(main())
