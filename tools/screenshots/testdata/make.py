#!/usr/bin/env python3
"""Writes the small pictures that the tests run vumbly-shotdiff on (python3 alone, no imaging
library): a 4 x 3 picture, the same with one pixel off by 1 and with one off by 40, the first
again without an alpha channel, and a 3 x 3 one."""
import os
import struct
import zlib


def png(path, w, h, pixels, alpha=True):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    rows = b""
    for y in range(h):
        rows += b"\0" + b"".join(bytes(p if alpha else p[:3]) for p in pixels[y * w:(y + 1) * w])
    header = struct.pack(">IIBBBBB", w, h, 8, 6 if alpha else 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


here = os.path.dirname(os.path.abspath(__file__))
a = [(40 * x + 10, 60 * y + 20, 200 - 30 * x, 255) for y in range(3) for x in range(4)]
png(os.path.join(here, "a.png"), 4, 3, a)
png(os.path.join(here, "a_rgb.png"), 4, 3, a, alpha=False)
off1 = list(a)  # (1, 2): red one more
off1[9] = (a[9][0] + 1,) + a[9][1:]
png(os.path.join(here, "off1.png"), 4, 3, off1)
off40 = list(a)  # (2, 1): green 40 less
off40[6] = (a[6][0], a[6][1] - 40) + a[6][2:]
png(os.path.join(here, "off40.png"), 4, 3, off40)
png(os.path.join(here, "small.png"), 3, 3, [(0, 0, 0, 255)] * 9)
