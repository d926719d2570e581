#!/usr/bin/env python3
"""Draws the guide card's sprite: assets/guide.png, 480 by 270 pixels.

On a transparent ground, a blocky hero with a raised blade and a shield, lit
from the upper left, with a few square sparks around. Blocks of 10 pixels, so
the picture stays crisp when it is scaled. Deterministic; needs only the
standard library.
"""
import os
import random

import pngfile

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, ".."))
WIDTH, HEIGHT = 480, 270
BLOCK = 10


def main():
    pixels = bytearray(WIDTH * HEIGHT * 4)

    def block(column, row, colour, alpha=255):
        for y in range(row * BLOCK, min(HEIGHT, (row + 1) * BLOCK)):
            start = (y * WIDTH + column * BLOCK) * 4
            count = min(BLOCK, WIDTH - column * BLOCK)
            if count > 0:
                pixels[start:start + count * 4] = bytes(colour + (alpha,)) * count

    def rect(c0, r0, c1, r1, colour, alpha=255):
        for row in range(r0, r1):
            for column in range(c0, c1):
                block(column, row, colour, alpha)

    skin, shade = (0xe8, 0xb8, 0x96), (0xc4, 0x92, 0x72)
    tunic, tunic_dark = (0x6d, 0x4a, 0xc9), (0x4a, 0x31, 0x8f)
    steel, steel_dark = (0xdd, 0xe4, 0xf2), (0x9a, 0xa5, 0xbd)
    gold = (0xf2, 0xc1, 0x4e)

    # legs and body
    rect(20, 18, 22, 26, tunic_dark)
    rect(24, 18, 26, 26, tunic_dark)
    rect(19, 11, 27, 19, tunic)
    rect(19, 17, 27, 18, gold)
    # head with hair and eyes
    rect(20, 4, 26, 11, skin)
    rect(20, 4, 26, 6, (0x3b, 0x26, 0x18))
    rect(25, 6, 26, 11, shade)
    block(21, 7, (0x22, 0x22, 0x30))
    block(24, 7, (0x22, 0x22, 0x30))
    # sword arm raised, blade above the head
    rect(27, 8, 29, 14, skin)
    rect(27, 6, 30, 8, gold)
    rect(28, 0, 29, 6, steel)
    rect(29, 1, 30, 6, steel_dark)
    # shield arm
    rect(16, 11, 19, 15, skin)
    rect(13, 10, 18, 18, steel_dark)
    rect(14, 11, 17, 17, tunic_dark)
    rect(15, 12, 16, 16, gold)

    rng = random.Random(7)
    for _ in range(26):
        column, row = rng.randrange(WIDTH // BLOCK), rng.randrange(HEIGHT // BLOCK)
        if 12 <= column <= 31:
            continue
        block(column, row, (0xd9, 0xc8, 0xff), rng.choice((90, 150, 220)))

    pngfile.write_rgba(os.path.join(ASSETS, "guide.png"), pixels, WIDTH, HEIGHT)


if __name__ == "__main__":
    main()
