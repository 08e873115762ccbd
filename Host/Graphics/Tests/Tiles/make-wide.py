#!/usr/bin/env python3
"""Writes wide.png: 8191 x 2 opaque grey pixels, one more than a tile's picture may be wide. The
scene data tests load it as a tile."""
import os
import struct
import zlib

WIDTH, HEIGHT = 8191, 2


def chunk(kind, data):
    return (struct.pack(">I", len(data)) + kind + data +
            struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))


rows = b"".join(b"\x00" + bytes((128, 128, 128, 255)) * WIDTH for _ in range(HEIGHT))
png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0)) +
       chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "wide.png"), "wb") as f:
    f.write(png)
