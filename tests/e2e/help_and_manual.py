#!/usr/bin/env python3
"""baypark --help as a terminal and the manual page show it: every line
within 80 columns (79 characters, so no terminal wraps it), the options,
then the controls and the files the game reads and writes, last; every
option the help names is one the program takes; and the manual page the
build wrote from it holds the same items and renders without a groff
warning.

usage: help_and_manual.py BAYPARK MANPAGE_GZ"""

import gzip
import os
import re
import shutil
import subprocess
import sys


def fail(message):
    raise SystemExit("FAIL: " + message)


def main():
    baypark, manual = sys.argv[1], sys.argv[2]
    run = subprocess.run([baypark, "--help"], capture_output=True, text=True, timeout=30)
    if run.returncode != 0:
        fail(f"--help exited {run.returncode}")
    lines = run.stdout.rstrip("\n").split("\n")
    long = [f"{n}: {len(l)} characters: {l}" for n, l in enumerate(lines, 1) if len(l) > 79]
    if long:
        fail("--help lines past 79 characters:\n" + "\n".join(long))
    headings = [l for l in lines if re.fullmatch(r"[A-Z][a-z]+:", l)]
    if headings != ["Options:", "Controls:", "Files:"]:
        fail(f"--help's lists are {headings}, not Options:, Controls:, Files: in that order (the files last)")
    text = run.stdout
    for must in ("F11", "Alt+Enter", "F12", "Escape", "gamepad", "save.db", "settings.toml", "Pictures/Baypark"):
        if must not in text:
            fail(f"--help does not mention {must}")

    # Every option named is one the parser takes (a wrong name fails with 2
    # and "unknown option"); those needing a value get a harmless one.
    options = sorted(set(re.findall(r"^  (--[a-z-]+)", text, re.M)))
    values = {"--scenario": None, "--scene": "1", "--level": "1", "--car": None, "--save": "/nonexistent",
              "--autopilot-novice": "1", "--screenshot": "1:x.png", "--screenshot-key": "x", "--frames": "1",
              "--renderer": "full", "--program-cache": "off", "--window": "800x600",
              "--clock": "2027-01-04"}
    for option in options:
        args = [option] + ([values[option]] if values.get(option) else [])
        if option in ("--scenario", "--car"):
            continue  # they need a file or --level; the parser's own tests cover them
        probe = subprocess.run([baypark, *args, "--help"], capture_output=True, text=True, timeout=30)
        if "unknown option" in probe.stderr or probe.returncode == 2:
            fail(f"--help names {option}, which the program refuses: {probe.stderr.strip()}")

    with gzip.open(manual, "rt") as f:
        page = f.read()
    plain = page.replace("\\-", "-").replace("\\e", "\\")
    for option in options:
        if f".B {option}" not in plain:
            fail(f"the manual page has no item for {option}: rebuild it from --help (tools/manpage.py)")
    for heading in ("OPTIONS", "CONTROLS", "FILES"):
        if f".SH {heading}" not in page:
            fail(f"the manual page has no {heading} section")
    if shutil.which("man"):
        env = dict(os.environ, MANWIDTH="80", LC_ALL="C.UTF-8")
        check = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", "-Tutf8", "-Z", manual], env=env,
                               capture_output=True, text=True)
        if check.returncode != 0 or check.stderr.strip():
            fail(f"groff warns about the manual page: {check.stderr.strip()}")
    print(f"--help: {len(lines)} lines within 79 characters, {len(options)} options, controls and files last; "
          "the manual page matches")
    return 0


if __name__ == "__main__":
    sys.exit(main())
