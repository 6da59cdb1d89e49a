#!/usr/bin/env python3
"""Draws the page's icons (web/icon-*.png): a T-shirt in the game's accent colour with a green
price tag on the HUD's dark panel colour, as PNG files, with Python's standard library only.

    make_icons.py [--out DIR]      (default: web/ beside this tool)

"any" icons are a rounded square on a clear ground; the "maskable" one fills its square and
keeps the shirt inside the middle four fifths, which every launcher's mask leaves visible.
The files are committed; run this again only to change them.
"""

import argparse
import os
import struct
import zlib

# The game's palette (src/scenes/SceneKit.h).
PANEL = (24, 30, 44)
ACCENT = (255, 176, 59)
ACCENT_DARK = (214, 128, 24)
GREEN = (76, 175, 110)
LIGHT = (250, 246, 238)

# A T-shirt, in a unit square (x right, y down).
SHIRT = [(0.40, 0.17), (0.22, 0.24), (0.08, 0.43), (0.21, 0.51), (0.30, 0.44), (0.30, 0.87),
         (0.70, 0.87), (0.70, 0.44), (0.79, 0.51), (0.92, 0.43), (0.78, 0.24), (0.60, 0.17),
         (0.56, 0.23), (0.50, 0.25), (0.44, 0.23)]
COLLAR = [(0.40, 0.17), (0.44, 0.23), (0.50, 0.25), (0.56, 0.23), (0.60, 0.17), (0.55, 0.17),
          (0.50, 0.20), (0.45, 0.17)]
TAG = [(0.55, 0.58), (0.78, 0.58), (0.84, 0.67), (0.78, 0.76), (0.55, 0.76)]
TAG_HOLE = [(0.76, 0.655), (0.79, 0.655), (0.79, 0.685), (0.76, 0.685)]

SUB = 4  # samples a pixel per axis


def coverage(size, polygons, scale, offset):
    """How much of each pixel the union of `polygons` covers (0..SUB*SUB), row by row."""
    rows = [bytearray(size) for _ in range(size)]
    n = size * SUB
    for sy in range(n):
        y = (sy + 0.5) / n
        spans = []
        for poly in polygons:
            xs = []
            for (x0, y0), (x1, y1) in zip(poly, poly[1:] + poly[:1]):
                y0 = offset + y0 * scale
                y1 = offset + y1 * scale
                if (y0 <= y < y1) or (y1 <= y < y0):
                    xa = offset + x0 * scale
                    xb = offset + x1 * scale
                    xs.append(xa + (y - y0) * (xb - xa) / (y1 - y0))
            xs.sort()
            spans += list(zip(xs[0::2], xs[1::2]))
        row = rows[sy // SUB]
        covered = bytearray(n)
        for a, b in spans:
            for sx in range(max(0, int(a * n + 0.5)), min(n, int(b * n + 0.5))):
                covered[sx] = 1
        for px in range(size):
            row[px] += sum(covered[px * SUB:(px + 1) * SUB])
    return rows


def rounded_square(radius, steps=12):
    import math
    pts = []
    for cx, cy, a0 in ((1 - radius, radius, -90), (1 - radius, 1 - radius, 0),
                       (radius, 1 - radius, 90), (radius, radius, 180)):
        for k in range(steps + 1):
            a = math.radians(a0 + 90 * k / steps)
            pts.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    return pts


def draw(size, maskable):
    full = SUB * SUB
    pixels = [[(0, 0, 0, 0)] * size for _ in range(size)]

    def paint(polys, colour, scale=1.0, offset=0.0):
        for y, row in enumerate(coverage(size, polys, scale, offset)):
            out = pixels[y]
            for x, c in enumerate(row):
                if not c:
                    continue
                a = c / full
                r0, g0, b0, a0 = out[x]
                na = a + a0 * (1 - a)
                mix = [(colour[i] * a + (r0, g0, b0)[i] * a0 * (1 - a)) / na for i in range(3)]
                out[x] = (*[round(v) for v in mix], na)

    ground = [(0, 0), (1, 0), (1, 1), (0, 1)] if maskable else rounded_square(0.2)
    paint([ground], PANEL)
    # The shirt within the middle four fifths of a maskable icon, a little inset otherwise.
    scale, offset = (0.72, 0.14) if maskable else (0.84, 0.08)
    paint([SHIRT], ACCENT, scale, offset)
    paint([COLLAR], ACCENT_DARK, scale, offset)
    paint([TAG], GREEN, scale, offset)
    paint([TAG_HOLE], LIGHT, scale, offset)
    return pixels


def png(pixels):
    size = len(pixels)
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, round(a * 255)))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=os.path.join(here, "..", "..", "web"))
    a = ap.parse_args()
    for name, size, maskable in (("icon-180.png", 180, False), ("icon-192.png", 192, False),
                                 ("icon-512.png", 512, False),
                                 ("icon-maskable-512.png", 512, True)):
        path = os.path.join(a.out, name)
        with open(path, "wb") as f:
            f.write(png(draw(size, maskable)))
        print("wrote", os.path.normpath(path), os.path.getsize(path), "bytes")


if __name__ == "__main__":
    main()
