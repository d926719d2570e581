#!/usr/bin/env python3
"""Draws the product mode's small pictures: the profile's chat icons
(assets/chat/*.png, 16 by 16, pixel art) and the add-on tiles (assets/mods/,
48 by 48). Two add-on tiles are WebP: they are written as PNG first and turned
into lossless WebP by ImageMagick's convert (run inside tools/env).
Deterministic; needs only the standard library and convert.
"""
import os
import subprocess
import sys

import pngfile

HERE = os.path.dirname(os.path.abspath(__file__))
ASSETS = os.path.normpath(os.path.join(HERE, ".."))

# 16 by 16 maps: "." clear, letters index the palette of the icon.
CHAT = {
    "join": ({"a": (0x7e, 0xcb, 0xab), "b": (0x3f, 0x8a, 0x6c)}, [
        "................",
        "......aaaa......",
        ".....aaaaaa.....",
        ".....aaaaaa.....",
        ".....aaaaaa.....",
        "......aaaa......",
        "................",
        "....aaaaaaaa....",
        "...aaaaaaaaaa...",
        "...aaaaaaaaaa...",
        "...aaaaaaaaaa...",
        "...bbbbbbbbbb...",
        "................",
        "................",
        "................",
        "................"]),
    "message": ({"a": (0x9a, 0xbd, 0xf0), "b": (0x25, 0x39, 0x50)}, [
        "................",
        "................",
        ".aaaaaaaaaaaaaa.",
        ".aaaaaaaaaaaaaa.",
        ".aabbbbbbbbbbaa.",
        ".aaaaaaaaaaaaaa.",
        ".aabbbbbbbbaaaa.",
        ".aaaaaaaaaaaaaa.",
        ".aabbbbbbaaaaaa.",
        ".aaaaaaaaaaaaaa.",
        ".aaaaaaaaaaaaaa.",
        "...aaa..........",
        "...aa...........",
        "...a............",
        "................",
        "................"]),
    "death": ({"a": (0xe8, 0xeb, 0xf0), "b": (0x30, 0x30, 0x38)}, [
        "................",
        "....aaaaaaaa....",
        "...aaaaaaaaaa...",
        "..aaaaaaaaaaaa..",
        "..aaaaaaaaaaaa..",
        "..aabbbaabbbaa..",
        "..aabbbaabbbaa..",
        "..aabbbaabbbaa..",
        "..aaaaaaaaaaaa..",
        "...aaaabbaaaa...",
        "....aaaaaaaa....",
        "....abababab....",
        "....aaaaaaaa....",
        "................",
        "................",
        "................"]),
    "gift": ({"a": (0xea, 0xa7, 0xb3), "b": (0xf5, 0xd0, 0x6a), "c": (0xb8, 0x5a, 0x6c)}, [
        "................",
        "....bb....bb....",
        ".....bb..bb.....",
        "......bbbb......",
        "..aaaaabbaaaaa..",
        "..aaaaabbaaaaa..",
        "..cccccbbccccc..",
        "...aaaabbaaaa...",
        "...aaaabbaaaa...",
        "...aaaabbaaaa...",
        "...aaaabbaaaa...",
        "...aaaabbaaaa...",
        "...cccccccccc...",
        "................",
        "................",
        "................"]),
    "flag": ({"a": (0x9a, 0xbd, 0xf0), "b": (0x8a, 0x92, 0x9c), "c": (0x5d, 0x86, 0xc4)}, [
        "................",
        "...b............",
        "...baaaaaaaa....",
        "...baaaaaaaaa...",
        "...baacaaaaaa...",
        "...baaaaaaaaa...",
        "...baaaaaacaa...",
        "...baaaaaaaa....",
        "...b............",
        "...b............",
        "...b............",
        "...b............",
        "..bbb...........",
        ".bbbbb..........",
        "................",
        "................"]),
}

# Each add-on: file name, the tile's two colours and an 8 by 8 motif drawn at 4x.
MODS = [
    ("punchy-fpa.png", (0xd9, 0x6c, 0x4f), (0x6b, 0x2a, 0x1c), [
        "........", "..xxxx..", ".xxxxxx.", ".xxxxxx.", ".xx.xx..", "..xxxx..", "..xxxx..", "........"]),
    ("betterf3.png", (0x4f, 0x8e, 0xd9), (0x1c, 0x33, 0x6b), [
        "xxx.xxx.", "x.....x.", "xx..xxx.", "x.....x.", "x...xxx.", "........", "xxxxxxxx", "........"]),
    ("fast-ip-ping.png", (0x4f, 0xd9, 0x9a), (0x1c, 0x6b, 0x45), [
        "........", ".......x", ".....x.x", ".....x.x", "...x.x.x", "...x.x.x", ".x.x.x.x", "........"]),
    ("dynamiccrosshair.png", (0xd9, 0xc4, 0x4f), (0x6b, 0x5a, 0x1c), [
        "...xx...", "...xx...", "........", "xx.xx.xx", "xx.xx.xx", "........", "...xx...", "...xx..."]),
    ("modMenu.png", (0x9a, 0x6c, 0xd9), (0x3a, 0x1c, 0x6b), [
        "........", "xxxxxxxx", "........", "xxxxxxxx", "........", "xxxxxxxx", "........", "........"]),
    ("authMe.png", (0x6c, 0xb8, 0xd9), (0x1c, 0x4a, 0x6b), [
        "..xxxx..", ".x....x.", ".x....x.", "xxxxxxxx", "xxx..xxx", "xxx..xxx", "xxxxxxxx", "........"]),
    ("okZoomer.webp", (0xd9, 0x4f, 0x8e), (0x6b, 0x1c, 0x40), [
        ".xxxx...", "x....x..", "x....x..", "x....x..", ".xxxx...", ".....xx.", "......xx", "........"]),
    ("borderlessFullscreen.webp", (0x8e, 0xd9, 0x4f), (0x40, 0x6b, 0x1c), [
        "xxx..xxx", "x......x", "x......x", "........", "........", "x......x", "x......x", "xxx..xxx"]),
]


def draw_chat(name, palette, rows):
    rgba = bytearray(16 * 16 * 4)
    for y, row in enumerate(rows):
        for x, cell in enumerate(row):
            if cell in palette:
                i = (y * 16 + x) * 4
                rgba[i:i + 4] = bytes(palette[cell] + (255,))
    pngfile.write_rgba(os.path.join(ASSETS, "chat", name + ".png"), rgba, 16, 16)


def draw_tile(top, bottom, motif):
    size = 48
    rgba = bytearray(size * size * 4)
    radius = 10
    for y in range(size):
        t = y / (size - 1)
        colour = tuple(int(round(top[c] + (bottom[c] - top[c]) * t)) for c in range(3))
        for x in range(size):
            # rounded corners: clear outside the quarter circles
            cx = radius - x if x < radius else x - (size - 1 - radius) if x > size - 1 - radius else 0
            cy = radius - y if y < radius else y - (size - 1 - radius) if y > size - 1 - radius else 0
            if cx * cx + cy * cy > radius * radius:
                continue
            i = (y * size + x) * 4
            rgba[i:i + 4] = bytes(colour + (255,))
    for my, row in enumerate(motif):
        for mx, cell in enumerate(row):
            if cell != "x":
                continue
            for dy in range(4):
                for dx in range(4):
                    x, y = 8 + mx * 4 + dx, 8 + my * 4 + dy
                    i = (y * size + x) * 4
                    rgba[i:i + 4] = bytes((0xff, 0xff, 0xff, 235))
    return rgba


def main():
    os.makedirs(os.path.join(ASSETS, "chat"), exist_ok=True)
    os.makedirs(os.path.join(ASSETS, "mods"), exist_ok=True)
    for name, (palette, rows) in CHAT.items():
        draw_chat(name, palette, rows)
    for name, top, bottom, motif in MODS:
        target = os.path.join(ASSETS, "mods", name)
        rgba = draw_tile(top, bottom, motif)
        if name.endswith(".webp"):
            png = target[:-5] + ".tmp.png"
            pngfile.write_rgba(png, rgba, 48, 48)
            subprocess.run(["convert", png, "-define", "webp:lossless=true", target], check=True)
            os.remove(png)
        else:
            pngfile.write_rgba(target, rgba, 48, 48)
    return 0


if __name__ == "__main__":
    sys.exit(main())
