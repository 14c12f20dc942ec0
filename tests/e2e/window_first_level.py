#!/usr/bin/env python3
"""Clicks through the real game window under Xvfb, as a player would: the
splash, the menu's PLAY, the first car, Classic and level 1, then checks that
the gameplay scene's controls are on screen and that the choice was stored.

usage: window_first_level.py BAYPARK SAVE_DIR [keys]
The program's --list-ui output says where each shown object is, so the clicks
land on the rectangles the game itself reports. With "keys" the same walk is
made without the mouse: the arrow keys move the interface's focus (reported
as "focused") towards each button and Return presses it."""

import json
import os
import shutil
import sqlite3
import subprocess
import sys
import threading
import time

import menu_walk
import xvfb as xserver



def main():
    baypark, save = sys.argv[1], sys.argv[2]
    by_keys = len(sys.argv) > 3 and sys.argv[3] == "keys"
    for tool in ("Xvfb", "xdotool"):
        if not shutil.which(tool):
            print(f"{tool} is missing: run scripts/setup.sh", file=sys.stderr)
            return 1
    shutil.rmtree(save, ignore_errors=True)
    xvfb, display = xserver.start(1280, 720)
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
    game = None
    try:
        game = subprocess.Popen([baypark, "--save", save, "--list-ui", "--offline"], env=env,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
        shown = {}
        lock = threading.Lock()

        def read():
            for line in game.stdout:
                try:
                    item = json.loads(line)
                except ValueError:
                    continue
                if "ui" in item:
                    with lock:
                        shown[item["ui"]] = item

        threading.Thread(target=read, daemon=True).start()

        def wait_for(suffix, seconds):
            end = time.time() + seconds
            while time.time() < end:
                with lock:
                    hits = [v for k, v in shown.items() if k.endswith(suffix)]
                if hits:
                    return hits[-1]
                if game.poll() is not None:
                    raise SystemExit(f"the game quit (code {game.returncode}) while waiting for {suffix}")
                time.sleep(0.1)
            raise SystemExit(f"{suffix} was not reported on screen within {seconds} s")

        window = xserver.game_window(env)

        def click(suffix, seconds=10):
            r = wait_for(suffix, seconds)
            x, y = r["x"] + r["w"] // 2, r["y"] + r["h"] // 2
            subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y), "click", "1"], env=env, check=True)
            print(f"clicked {r['ui']} at {x},{y}")
            time.sleep(0.8)

        def focused():
            with lock:
                hits = [v for v in shown.values() if v.get("focused")]
            return hits[-1] if hits else None

        def key(name):
            subprocess.run(["xdotool", "key", "--window", window, name], env=env, check=True)
            time.sleep(0.35)

        def walk(suffix, seconds=10):
            # Heads for the button the way a player would: one arrow at a
            # time in the direction where it lies from the focus.
            target = wait_for(suffix, seconds)
            for _ in range(30):
                at = focused()
                if at is None:
                    key("Down")  # the first press brings the focus
                    continue
                if at["ui"].endswith(suffix):
                    key("Return")
                    print(f"pressed {at['ui']} with Return")
                    time.sleep(0.8)
                    return
                dx = (target["x"] + target["w"] / 2) - (at["x"] + at["w"] / 2)
                dy = (target["y"] + target["h"] / 2) - (at["y"] + at["h"] / 2)
                key(("Right" if dx > 0 else "Left") if abs(dx) > abs(dy) else ("Down" if dy > 0 else "Up"))
            raise SystemExit(f"the focus did not reach {suffix}; it is on {focused()}")

        choose = walk if by_keys else click
        for step, (_, control) in enumerate(menu_walk.TO_LEVEL_ONE):
            if step == 0:
                choose(control, 15)  # after the 2.5 s splash
            else:
                choose(control)
        wait_for("Hud/PauseBtn", 20)  # the level takes over after the 5 s loading panel
        wait_for("Hud/LevelBadge/Number", 5)
        print("the gameplay scene is on screen")
    finally:
        if game:
            game.terminate()
            game.wait(10)
        xvfb.terminate()
        xvfb.wait(10)

    db = sqlite3.connect(os.path.join(save, "save.db"))
    record = dict(db.execute("SELECT key, value FROM record"))
    want = {"CurrentPlayer": 0, "Mode": 1, "LEVELNUMBER": 1, "GAMESTART": 1}
    wrong = {k: (v, record.get(k)) for k, v in want.items() if record.get(k) != v}
    if wrong:
        print(f"stored record differs (wanted, seen): {wrong}", file=sys.stderr)
        return 1
    print("stored:", {k: record[k] for k in want})
    return 0


if __name__ == "__main__":
    sys.exit(main())
