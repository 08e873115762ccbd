#!/usr/bin/env python3
"""Writes quadrants.png: 8 x 8 pixels, red top left, green top right, blue bottom left, white
bottom right, all opaque. The tile and sprite tests look for these colours."""
import os
import struct
import zlib


def pixel(x, y):
    top, left = y < 4, x < 4
    if top:
        return (255, 0, 0, 255) if left else (0, 255, 0, 255)
    return (0, 0, 255, 255) if left else (255, 255, 255, 255)


def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(8)) for y in range(8))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 8, 8, 8, 6, 0, 0, 0)) +
       chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "quadrants.png"), "wb") as f:
    f.write(png)
