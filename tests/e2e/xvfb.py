"""A private X server for one end-to-end test. Xvfb picks a free display
number itself (-displayfd), so tests started at the same moment never share
one, which a check for lock files cannot promise."""

import os
import select
import subprocess
import time


def start(width, height):
    """Starts Xvfb at width x height and returns (process, ":N") once it
    accepts clients."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24", "-noreset", "-nolisten", "tcp"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = b""
    try:
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], 20.0)
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                server.kill()
                raise SystemExit("Xvfb did not start (no display number within 20 s)")
            number += chunk
    finally:
        os.close(read_end)
    return server, ":" + number.decode().strip()


def game_window(env, seconds=10):
    """The id of the game's window on env's display, once it has appeared."""
    end = time.time() + seconds
    while time.time() < end:
        out = subprocess.run(["xdotool", "search", "--name", "Baypark"], env=env, capture_output=True, text=True)
        if out.stdout.strip():
            return out.stdout.split()[0]
        time.sleep(0.1)
    raise SystemExit("no Baypark window appeared")
