#!/usr/bin/env python3
"""Draws the intro's six item sprites: assets/intro/<name>.png, 16 by 16 pixels.

Three dye blobs, a lapis chunk and two drawstring bundles, each from one
character grid below and a palette of its own: "." is transparent, "o" the
outline, "d", "m", "l" the dark, middle and light body shades and "h" the
highlight. The intro draws them unsmoothed at 40 to 59 px.

Run from anywhere; the output is deterministic. Needs only the standard library.
"""
import os

import pngfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT_DIR = os.path.normpath(os.path.join(HERE, "..", "intro"))
SIZE = 16

BLOB = [
    "................",
    "................",
    ".......oo.......",
    "......ohlo......",
    ".....ohlmmo.....",
    "....ohlmmmmo....",
    "...ohlmmmmmdo...",
    "..ohlmmmmmmmdo..",
    "..olmmmmmmmmdo..",
    ".olmmmmmmmmmddo.",
    ".olmmmmmmmmmddo.",
    ".ommmmmmmmmdddo.",
    "..odmmmmmmddddo.",
    "...oddddddddoo..",
    "....oooooooo....",
    "................",
]

CHUNK = [
    "................",
    "................",
    "......oooo......",
    "....oohhllo.....",
    "...ohllmmlmoo...",
    "..ohlmmhmmmmlo..",
    "..olmmmmmmdmmo..",
    ".olmmhmmmmmmmdo.",
    ".ommmmmmdmmhmdo.",
    ".olmdmmmmmmmmdo.",
    "..ommmmhmmdmddo.",
    "..odmmmmmmmmdo..",
    "...oddmmdmddo...",
    "....ooddddoo....",
    "......oooo......",
    "................",
]

BUNDLE = [
    "................",
    "......oooo......",
    ".....ollllo.....",
    "......oddo......",
    ".....oohhoo.....",
    "....ohlmmmlo....",
    "...ohlmmmmmmo...",
    "..ohlmmmmmmmdo..",
    "..olmmmmmmmmdo..",
    ".olmmmmmmmmmddo.",
    ".olmmmmmmmmmddo.",
    ".ommmmmmmmmmddo.",
    ".odmmmmmmmmdddo.",
    "..oddmmmmddddo..",
    "...oooooooooo...",
    "................",
]


def hex_rgb(text):
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def palette(outline, dark, middle, light, highlight):
    return {key: hex_rgb(value) for key, value in
            zip("odmlh", (outline, dark, middle, light, highlight))}


SPRITES = {
    "cyan_dye": (BLOB, palette("0b3b42", "13808c", "1fb5c2", "5fdce3", "d5fbfd")),
    "light_blue_dye": (BLOB, palette("163a5c", "3f8fd1", "63b3ef", "9ed3fa", "eaf6ff")),
    "blue_dye": (BLOB, palette("101a4a", "2036a8", "3553d8", "6d86ee", "d6defc")),
    "lapis_lazuli": (CHUNK, palette("0c1440", "1b2f8f", "2a49c4", "4d6fe0", "e9edf9")),
    "blue_bundle": (BUNDLE, palette("1a1640", "273e9e", "3a5bd0", "6f8ceb", "dbe3fd")),
    "cyan_bundle": (BUNDLE, palette("0b3438", "15727b", "22a3ad", "5ccdd4", "d9fafb")),
}


def draw(grid, colours):
    pixels = bytearray(SIZE * SIZE * 4)
    for y, row in enumerate(grid):
        assert len(row) == SIZE, row
        for x, cell in enumerate(row):
            if cell == ".":
                continue
            i = (y * SIZE + x) * 4
            pixels[i:i + 4] = bytes(colours[cell] + (255,))
    return pixels


def main():
    os.makedirs(OUT_DIR, exist_ok=True)
    for name, (grid, colours) in SPRITES.items():
        assert len(grid) == SIZE, name
        path = os.path.join(OUT_DIR, name + ".png")
        pngfile.write_rgba(path, draw(grid, colours), SIZE, SIZE)
        print(path)


if __name__ == "__main__":
    main()
