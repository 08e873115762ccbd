#!/usr/bin/env python3
"""Writes badge.png: a 64 x 64 gold disk with a dark ring and a white star-like highlight on a
transparent ground. The showcase scene's sprites show it."""
import math
import os
import struct
import zlib

SIZE = 64


def pixel(x, y):
    cx = cy = (SIZE - 1) / 2
    r = math.hypot(x - cx, y - cy)
    if r > 31:
        return (0, 0, 0, 0)
    if r > 27:
        return (90, 60, 10, 255)
    shade = 1 - 0.35 * (y / SIZE)
    if math.hypot(x - 24, y - 22) < 7:
        return (255, 255, 235, 255)
    return (int(250 * shade), int(200 * shade), int(40 * shade), 255)


def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(SIZE)) for y in range(SIZE))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)) +
       chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "badge.png"), "wb") as f:
    f.write(png)
