#!/usr/bin/env python3
"""Draws the release posters: assets/release-stable.png, release-candidate.png
and release-snapshot.png, 960 by 540 pixels each.

A night sky in the channel's colours over blocky hills: a vertical gradient,
a scatter of square stars, and three ridges of 24-pixel blocks, the nearest the
darkest. The ridge heights come from a fixed seed per channel, so the output is
deterministic. Needs only the standard library.
"""
import os
import random

import pngfile

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, ".."))
WIDTH, HEIGHT = 960, 540
BLOCK = 24

# top of the sky, horizon, the hills' tint
CHANNELS = {
    "stable": ((0x2a, 0x1b, 0x4d), (0x8e, 0x6c, 0xd9), (0x1c, 0x12, 0x33), 11),
    "candidate": ((0x3d, 0x24, 0x12), (0xe0, 0xa8, 0x62), (0x2b, 0x18, 0x0c), 23),
    "snapshot": ((0x0c, 0x2e, 0x33), (0x4f, 0xb8, 0xaf), (0x08, 0x20, 0x24), 37),
}


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def draw(name, top, horizon, hills, seed):
    rng = random.Random(seed)
    pixels = bytearray(WIDTH * HEIGHT * 4)
    rows = [mix(top, horizon, (y / (HEIGHT - 1)) ** 1.4) for y in range(HEIGHT)]
    for y in range(HEIGHT):
        r, g, b = rows[y]
        base = y * WIDTH * 4
        pixels[base:base + WIDTH * 4] = bytes((r, g, b, 255)) * WIDTH

    def fill(x0, y0, x1, y1, colour):
        for y in range(max(0, y0), min(HEIGHT, y1)):
            start = (y * WIDTH + max(0, x0)) * 4
            count = min(WIDTH, x1) - max(0, x0)
            if count > 0:
                pixels[start:start + count * 4] = bytes(colour + (255,)) * count

    for _ in range(70):
        x, y = rng.randrange(WIDTH), rng.randrange(HEIGHT // 2)
        size = rng.choice((3, 3, 4, 6))
        fill(x, y, x + size, y + size, mix(horizon, (255, 255, 255), 0.75))

    for layer, depth in enumerate((0.35, 0.65, 1.0)):
        colour = mix(horizon, hills, depth)
        level = HEIGHT - 60 - (2 - layer) * 70
        height = level
        for column in range(0, WIDTH, BLOCK):
            height += rng.choice((-BLOCK, 0, 0, BLOCK))
            height = min(HEIGHT - BLOCK, max(level - 4 * BLOCK, height))
            fill(column, height, column + BLOCK, HEIGHT, colour)
            fill(column, height, column + BLOCK, height + 3, mix(colour, (255, 255, 255), 0.18))

    pngfile.write_rgba(os.path.join(ASSETS, "release-%s.png" % name), pixels, WIDTH, HEIGHT)


if __name__ == "__main__":
    for channel, (top, horizon, hills, seed) in CHANNELS.items():
        draw(channel, top, horizon, hills, seed)
