#!/usr/bin/env python3
"""store_screenshots.py BAYPARK OUT_DIR: the pictures a software centre shows
of the game (the AppStream metainfo names them), taken by the game itself:
each is a run of the real window on a private X display (Xvfb) at
1280x720 with a fresh save, saving one frame with --screenshot. Installing
the game (cmake --install, CPack) runs it; Packaging.StoreScreenshots checks
what it makes. The names and captions are SHOTS below; the metainfo lists
the same names."""

import os
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

WIDTH, HEIGHT = 1280, 720
# name, caption, flags, frame to save (the runs are paced at 60 frames a second)
SHOTS = [
    ("menu", "The menu with the car to drive", [], 300),
    ("driving", "Driving a level of barriers and cones, the autopilot at the wheel",
     ["--level", "18", "--autopilot"], 480),
    ("parked", "Parked in the bay: the stars, the time and the line driven", ["--level", "1", "--autopilot"], 900),
]


def start_display():
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{WIDTH}x{HEIGHT}x24",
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
    if len(sys.argv) != 3:
        raise SystemExit(__doc__.split("\n")[0])
    baypark, out = sys.argv[1], sys.argv[2]
    if not shutil.which("Xvfb"):
        raise SystemExit("store_screenshots.py: Xvfb is missing: run scripts/setup.sh")
    os.makedirs(out, exist_ok=True)
    server, display = start_display()
    try:
        # The three runs at once, each with a home of its own.
        runs = []
        for name, _, flags, frame in SHOTS:
            target = os.path.join(out, name + ".png")
            home = tempfile.TemporaryDirectory(prefix="baypark-shots-")
            env = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "BAYPARK_"))}
            env.update(DISPLAY=display, HOME=home.name, SDL_AUDIODRIVER="dummy")
            game = subprocess.Popen([baypark, "--offline", "--save", os.path.join(home.name, "save"), "--window",
                                     f"{WIDTH}x{HEIGHT}", "--program-cache", "off", *flags,
                                     "--frames", str(frame + 5), "--screenshot", f"{frame}:{target}"],
                                    env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            runs.append((name, frame, target, home, game))
        for name, frame, target, home, game in runs:
            try:
                _, errors = game.communicate(timeout=180)
            finally:
                home.cleanup()
            if game.returncode != 0 or png_size(target) != (WIDTH, HEIGHT):
                raise SystemExit(f"store_screenshots.py: {name}: no {WIDTH}x{HEIGHT} picture "
                                 f"(exit {game.returncode}): {errors.strip()[-400:]}")
            print(f"{target}: {name}, frame {frame}")
    finally:
        server.terminate()
        server.wait(10)


if __name__ == "__main__":
    main()
