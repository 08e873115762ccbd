#!/usr/bin/env python3
"""Writes the game screen's pictures beside this script: crown.png, a 64 x 48 gold crown with a
dark outline on a transparent ground, shown beside the best score."""
import os
import struct
import zlib

W, H = 64, 48


def inside_crown(x, y):
    # Base band from y 34 to 44; three spikes rising from y 34 to tips at y 6 (x 8, 32, 56),
    # with valleys at y 22 (x 20, 44).
    if 34 <= y <= 44 and 6 <= x <= 58:
        return True
    if y < 6 or y > 34:
        return False
    tips = [(8, 6), (32, 4), (56, 6)]
    valleys = [(20, 22), (44, 22)]
    points = [(6, 34), tips[0], valleys[0], tips[1], valleys[1], tips[2], (58, 34)]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        if x0 <= x <= x1:
            top = y0 + (y1 - y0) * (x - x0) / (x1 - x0)
            return y >= top
    return False


def pixel(x, y):
    if not inside_crown(x, y):
        return (0, 0, 0, 0)
    edge = any(not inside_crown(x + dx, y + dy)
               for dx in (-2, 0, 2) for dy in (-2, 0, 2))
    if edge:
        return (110, 70, 10, 255)
    for cx, cy in ((8, 9), (32, 7), (56, 9)):
        if (x - cx) ** 2 + (y - cy) ** 2 < 9:
            return (255, 250, 220, 255)
    if 37 <= y <= 41 and (x - 32) ** 2 < 9:
        return (220, 60, 70, 255)
    shade = 1 - 0.3 * (y / H)
    return (int(255 * shade), int(205 * shade), int(50 * shade), 255)


def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(W)) for y in range(H))
png = (b"\x89PNG\r\n\x1a\n" +
       chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)) +
       chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "crown.png"), "wb") as f:
    f.write(png)
