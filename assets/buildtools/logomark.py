#!/usr/bin/env python3
"""Draws the logo mark: assets/logo-mark.png, 1004 by 372 pixels.

Three pixel letters, V, Y and N, each built from square blocks on a 10 by 12
grid and centred in its own third of the picture; the thirds end at x 344 and
668, where the intro cuts the mark into its letters. The blocks run from cyan at
the top to blue at the bottom, each with a lit top-left and a shaded
bottom-right rim, over a soft drop shadow. The background is transparent.

Run from anywhere; the output is deterministic. Needs only the standard library.
"""
import os

import pngfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "logo-mark.png"))

WIDTH, HEIGHT = 1004, 372
CUTS = (0, 344, 668, WIDTH)
BLOCK = 28
RIM = 3
TOP = 12
SHADOW = (14, 14)

LETTERS = {
    "V": [
        "###....###",
        "###....###",
        "###....###",
        "###....###",
        ".###..###.",
        ".###..###.",
        ".###..###.",
        "..######..",
        "..######..",
        "...####...",
        "...####...",
        "....##....",
    ],
    "Y": [
        "###....###",
        "###....###",
        ".###..###.",
        ".###..###.",
        "..######..",
        "...####...",
        "...####...",
        "...####...",
        "...####...",
        "...####...",
        "...####...",
        "...####...",
    ],
}


def letter_n():
    # The diagonal is two blocks wide and steps one column every two rows, from
    # the left stroke's top to the right stroke's foot.
    steps = [(3,), (3,), (3, 4), (3, 4), (4, 5), (4, 5), (5, 6), (5, 6), (6,), (6,)]
    rows = []
    for r in range(12):
        cells = ["."] * 10
        for c in (0, 1, 2, 7, 8, 9):
            cells[c] = "#"
        if 1 <= r <= len(steps):
            for c in steps[r - 1]:
                cells[c] = "#"
        rows.append("".join(cells))
    return rows


LETTERS["N"] = letter_n()


def write_png(path, pixels, width, height):
    pngfile.write_rgba(path, pixels, width, height)


def lerp(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def scale(color, factor):
    return tuple(max(0, min(255, round(c * factor))) for c in color)


TOP_COLOR = (0x7a, 0xec, 0xf7)
MID_COLOR = (0x3f, 0xa9, 0xf5)
BOTTOM_COLOR = (0x2f, 0x5f, 0xe0)
SHADOW_COLOR = (0x06, 0x10, 0x2c, 150)


def body_color(y):
    t = (y - TOP) / (12 * BLOCK - 1)
    t = max(0.0, min(1.0, t))
    if t < 0.5:
        return lerp(TOP_COLOR, MID_COLOR, t * 2)
    return lerp(MID_COLOR, BOTTOM_COLOR, (t - 0.5) * 2)


def blocks():
    """Yields (x, y, filled neighbours) of every block of the mark."""
    for index, name in enumerate("VYN"):
        rows = LETTERS[name]
        width = len(rows[0]) * BLOCK
        left = CUTS[index] + (CUTS[index + 1] - CUTS[index] - width) // 2
        for r, row in enumerate(rows):
            for c, cell in enumerate(row):
                if cell != "#":
                    continue

                def filled(dr, dc):
                    rr, cc = r + dr, c + dc
                    return 0 <= rr < len(rows) and 0 <= cc < len(row) and rows[rr][cc] == "#"

                yield (left + c * BLOCK, TOP + r * BLOCK,
                       {"up": filled(-1, 0), "left": filled(0, -1), "down": filled(1, 0), "right": filled(0, 1)})


def main():
    pixels = bytearray(WIDTH * HEIGHT * 4)

    def put(x, y, rgba):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            i = (y * WIDTH + x) * 4
            pixels[i:i + 4] = bytes(rgba)

    marks = list(blocks())
    for bx, by, _ in marks:
        for y in range(by, by + BLOCK):
            for x in range(bx, bx + BLOCK):
                put(x + SHADOW[0], y + SHADOW[1], SHADOW_COLOR)
    for bx, by, near in marks:
        for y in range(by, by + BLOCK):
            base = body_color(y)
            for x in range(bx, bx + BLOCK):
                dx, dy = x - bx, y - by
                color = base
                # Rims only where the block meets the outside, so strokes read
                # as one carved piece rather than a grid of tiles.
                if (dy < RIM and not near["up"]) or (dx < RIM and not near["left"]):
                    color = lerp(base, (255, 255, 255), 0.35)
                elif (dy >= BLOCK - RIM and not near["down"]) or (dx >= BLOCK - RIM and not near["right"]):
                    color = scale(base, 0.72)
                put(x, y, color + (255,))
    write_png(OUT, pixels, WIDTH, HEIGHT)
    print(OUT)


if __name__ == "__main__":
    main()
