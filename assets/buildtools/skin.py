#!/usr/bin/env python3
"""Draws the default player skin: assets/skin.png, 64 by 64 pixels.

The usual skin layout: the head's six faces in the 32 by 16 block at the top
left (the front face at x 8..15, y 8..15), the hat layer beside it left clear,
then body, arms and legs in their boxes below. The face gets hair, eyes and a
mouth; every other face is flat cloth or skin with a faint per-pixel grain so
that a large head does not read as one plain square. The second layer of body
and limbs stays transparent.

Run from anywhere; the output is deterministic. Needs only the standard library.
"""
import os

import pngfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "skin.png"))

SIZE = 64
SKIN = (198, 150, 112)
HAIR = (62, 42, 30)
EYE_WHITE = (236, 240, 244)
EYE = (38, 92, 170)
MOUTH = (140, 88, 70)
SHIRT = (0, 150, 160)
PANTS = (56, 58, 140)
SHOES = (70, 70, 70)

# The face, row by row: h hair, s skin, w eye white, e eye, m mouth.
FACE = [
    "hhhhhhhh",
    "hhhhhhhh",
    "hssssssh",
    "swessews",
    "ssssssss",
    "sssmmsss",
    "ssmssmss",
    "ssssssss",
]
COLORS = {"h": HAIR, "s": SKIN, "w": EYE_WHITE, "e": EYE, "m": MOUTH}


def grain(color, x, y):
    shift = ((x * 7 + y * 13) % 5) - 2
    return tuple(max(0, min(255, c + shift * 3)) for c in color)


def main():
    pixels = bytearray(SIZE * SIZE * 4)

    def fill(x0, y0, w, h, color):
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                i = (y * SIZE + x) * 4
                pixels[i:i + 4] = bytes(grain(color, x, y) + (255,))

    # Head: top and bottom, then the four sides; hair on the top and back.
    fill(8, 0, 8, 8, HAIR)
    fill(16, 0, 8, 8, SKIN)
    fill(0, 8, 8, 8, SKIN)
    fill(16, 8, 8, 8, SKIN)
    fill(24, 8, 8, 8, HAIR)
    for side in (0, 16):
        fill(side, 8, 8, 2, HAIR)
    for row, line in enumerate(FACE):
        for col, key in enumerate(line):
            x, y = 8 + col, 8 + row
            i = (y * SIZE + x) * 4
            pixels[i:i + 4] = bytes(grain(COLORS[key], x, y) + (255,))

    # Body, right arm and right leg in the upper half's lower band.
    fill(16, 16, 24, 16, SHIRT)
    fill(40, 16, 16, 16, SHIRT)
    fill(40, 28, 16, 4, SKIN)
    fill(0, 16, 16, 16, PANTS)
    fill(0, 28, 16, 4, SHOES)
    # Left leg and left arm in the lower half.
    fill(16, 48, 16, 16, PANTS)
    fill(16, 60, 16, 4, SHOES)
    fill(32, 48, 16, 16, SHIRT)
    fill(32, 60, 16, 4, SKIN)

    pngfile.write_rgba(OUT, pixels, SIZE, SIZE)
    print(OUT)


if __name__ == "__main__":
    main()
