#!/usr/bin/env python3
"""store_screenshots.py [--phone] BAYPARK OUT_DIR: the pictures a software
centre shows of the game, taken by the game itself: each is a run of the
real window on a private X display (Xvfb) with a fresh save, saving one
frame with --screenshot.

At 1280x720 as OUT_DIR/menu.png, driving.png and parked.png for the AppStream
metainfo: installing the game (cmake --install, CPack) runs it and the
package test checks what it made. With --phone at a phone's 844x390 as
OUT_DIR/screenshot-NAME.png, the web page's install sheet
(web/page/manifest.webmanifest); those are kept in web/page, made again by
  python3 tools/store_screenshots.py --phone build/baypark web/page
The names and captions are SHOTS below; the metainfo and the manifest list
the same."""

import os
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

WIDTH, HEIGHT = 1280, 720
PHONE = (844, 390)
# name, caption, flags, frame to save (the runs are paced at 60 frames a second)
SHOTS = [
    ("menu", "The menu with the car to drive", [], 420),
    ("driving", "Driving a level of barriers and cones, the autopilot at the wheel",
     ["--level", "18", "--autopilot"], 600),
    ("parked", "Parked in the bay: the stars, the time and the line driven", ["--level", "1", "--autopilot"], 1000),
]


def start_display(width, height):
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
                               "-nolisten", "tcp"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    try:
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], 20.0)
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                server.kill()
                raise SystemExit("store_screenshots.py: Xvfb did not start (install it: scripts/setup.sh)")
            number += chunk
    finally:
        os.close(read_end)
    return server, ":" + number.decode().strip()


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def main():
    args = sys.argv[1:]
    phone = args[:1] == ["--phone"]
    args = args[1:] if phone else args
    if len(args) != 2:
        raise SystemExit(__doc__.split("\n")[0])
    baypark, out = args
    width, height = PHONE if phone else (WIDTH, HEIGHT)
    prefix = "screenshot-" if phone else ""
    if not shutil.which("Xvfb"):
        raise SystemExit("store_screenshots.py: Xvfb is missing: run scripts/setup.sh")
    os.makedirs(out, exist_ok=True)
    # The three runs at once, each on a display and with a home of its own: a
    # window covered by another has no defined pixels where it is covered.
    runs = []
    try:
        for name, _, flags, frame in SHOTS:
            target = os.path.join(out, prefix + name + ".png")
            server, display = start_display(width, height)
            home = tempfile.TemporaryDirectory(prefix="baypark-shots-")
            env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "BAYPARK_"))}
            env.update(DISPLAY=display, HOME=home.name, SDL_AUDIODRIVER="dummy")
            game = subprocess.Popen([baypark, "--offline", "--save", os.path.join(home.name, "save"), "--window",
                                     f"{width}x{height}", "--program-cache", "off", *flags,
                                     "--frames", str(frame + 5), "--screenshot", f"{frame}:{target}"],
                                    env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            runs.append((name, frame, target, server, home, game))
        for name, frame, target, _, _, game in runs:
            _, errors = game.communicate(timeout=180)
            if game.returncode != 0 or png_size(target) != (width, height):
                raise SystemExit(f"store_screenshots.py: {name}: no {width}x{height} picture "
                                 f"(exit {game.returncode}): {errors.strip()[-400:]}")
            print(f"{target}: {name}, frame {frame}")
    finally:
        for _, _, _, server, home, game in runs:
            if game.poll() is None:
                game.kill()
                game.wait(10)
            server.terminate()
            server.wait(10)
            home.cleanup()


if __name__ == "__main__":
    main()
