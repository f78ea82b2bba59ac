#!/usr/bin/env python3
"""Writes content/Textures/CloudLayer.png: a band of soft clouds that tiles
left to right, for the drifting cloud layer of the play scene.

Run from the repository root. Clouds are unions of discs with a soft rim,
placed by a fixed-seed generator and wrapped across the left and right
edges so the texture repeats without a seam.
"""
import random
import struct
import zlib

W, H = 1024, 256


def png(path, w, h, rgba):
    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + bytes(rgba[y * w * 4:(y + 1) * w * 4]) for y in range(h))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    rnd = random.Random(18)
    discs = []
    for i in range(7):
        cx = (i + rnd.uniform(0.1, 0.7)) * W / 7
        cy = rnd.uniform(0.4, 0.6) * H
        size = rnd.uniform(0.55, 1.0)
        for _ in range(5):
            discs.append((cx + rnd.uniform(-60, 60) * size, cy + rnd.uniform(-18, 18) * size,
                          rnd.uniform(28, 46) * size))
    alpha = [0.0] * (W * H)
    for cx, cy, r in discs:
        rim = 10.0
        for y in range(max(0, int(cy - r - rim)), min(H, int(cy + r + rim) + 1)):
            for dx in range(int(-r - rim), int(r + rim) + 1):
                x = int(cx) + dx
                d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
                a = 1.0 if d <= r else max(0.0, 1.0 - (d - r) / rim)
                if a <= 0.0:
                    continue
                i = y * W + x % W  # wrapped: the band tiles
                alpha[i] = max(alpha[i], a)
    rgba = bytearray(W * H * 4)
    for y in range(H):
        shade = 255 - int(18 * y / H)  # a little grey towards the bottom
        for x in range(W):
            a = alpha[y * W + x]
            o = (y * W + x) * 4
            rgba[o:o + 4] = bytes((shade, shade, 255, int(a * 255 + 0.5)))
    png("content/Textures/CloudLayer.png", W, H, rgba)


if __name__ == "__main__":
    main()
