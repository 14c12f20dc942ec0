#!/usr/bin/env python3
"""Draws the web app's icons: a white parking "P" on the game's night blue,
with room around it for the masks launchers cut (written at build time).

usage: web_icons.py OUT_DIR"""

import os
import struct
import sys
import zlib

BLUE = (0x10, 0x24, 0x3a)
SIGN = (0x1f, 0x6f, 0xd1)
WHITE = (0xff, 0xff, 0xff)


def pixel(u, v):
    """u, v in 0..1 over the icon."""
    # The sign: a rounded square in the safe middle 70 %.
    dx, dy = max(abs(u - 0.5) - 0.25, 0), max(abs(v - 0.5) - 0.25, 0)
    if (dx * dx + dy * dy) ** 0.5 > 0.08:
        return BLUE
    # The letter: a stem and a bowl.
    if 0.38 <= u <= 0.46 and 0.30 <= v <= 0.72:
        return WHITE
    bu, bv = (u - 0.50) / 0.14, (v - 0.42) / 0.12
    r = (max(bu, 0) ** 2 + bv * bv) ** 0.5 if u >= 0.46 else None
    if r is not None and 0.45 <= r <= 1.0 and v <= 0.54 + 0.001:
        return WHITE
    if 0.46 <= u <= 0.50 and (0.30 <= v <= 0.34 or 0.50 <= v <= 0.54):
        return WHITE
    return SIGN


def png(size):
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for x in range(size):
            rows.extend(pixel((x + 0.5) / size, (y + 0.5) / size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for size in (192, 512):
        with open(os.path.join(out, f"icon-{size}.png"), "wb") as f:
            f.write(png(size))
    return 0


if __name__ == "__main__":
    sys.exit(main())
