#!/usr/bin/env python3
"""Draws the instance icon catalogue: assets/instance-icons/*.png and catalog.json.

Blocks are 16 by 16 face textures drawn as an isometric cube into a 128 by 128
picture whose silhouette matches the highlight lines of the flat icon renderer
(top corner at (64, 6), sides from x 10 to 118, bottom corner at (64, 119)).
Items are 16 by 16 sprites; the relief renderer extrudes every pixel.

Run from anywhere; the output is deterministic. Needs only the standard library.
"""
import json
import os
import random
import sys
import zlib

import pngfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "instance-icons"))


# --- PNG ------------------------------------------------------------------

def write_png(path, pixels, width, height):
    pngfile.write_rgba(path, bytes(c for pixel in pixels for c in pixel), width, height)


# --- colours and textures -------------------------------------------------

def hexrgb(text, alpha=255):
    text = text.lstrip("#")
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


def shade(color, factor):
    r, g, b, a = color
    return (min(255, int(r * factor + 0.5)), min(255, int(g * factor + 0.5)), min(255, int(b * factor + 0.5)), a)


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t + 0.5) for i in range(4))


class Texture:
    def __init__(self, fill=(0, 0, 0, 0)):
        self.px = [[fill] * 16 for _ in range(16)]

    def get(self, x, y):
        return self.px[y % 16][x % 16]

    def set(self, x, y, color):
        if 0 <= x < 16 and 0 <= y < 16:
            self.px[y][x] = color

    def copy(self):
        t = Texture()
        t.px = [row[:] for row in self.px]
        return t


def rng(name):
    return random.Random(zlib.crc32(name.encode()))


def noise(name, colors, weights=None):
    r = rng(name)
    t = Texture()
    for y in range(16):
        for x in range(16):
            t.set(x, y, r.choices(colors, weights)[0])
    return t


def from_grid(grid, palette):
    assert len(grid) == 16, len(grid)
    t = Texture()
    for y, row in enumerate(grid):
        assert len(row) == 16, (row, len(row))
        for x, ch in enumerate(row):
            if ch != ".":
                t.set(x, y, palette[ch])
    return t


def overlay(base, grid, palette):
    t = base.copy()
    for y, row in enumerate(grid):
        assert len(row) == 16, (row, len(row))
        for x, ch in enumerate(row):
            if ch != ".":
                t.set(x, y, palette[ch])
    return t


def upscale8(grid8, palette, base=None):
    """An 8 by 8 grid drawn at double size over a texture (mob faces)."""
    t = base.copy() if base else Texture()
    for y, row in enumerate(grid8):
        for x, ch in enumerate(row):
            if ch != ".":
                for dy in range(2):
                    for dx in range(2):
                        t.set(2 * x + dx, 2 * y + dy, palette[ch])
    return t


# --- isometric cube -------------------------------------------------------

TOP, LEFT, RIGHT, CENTRE = (64, 6), (10, 32), (118, 32), (64, 59)
BOTTOM_LEFT, BOTTOM = (10, 91), (64, 119)


def face(origin, axis_u, axis_v):
    ox, oy = origin
    ux, uy = axis_u[0] - ox, axis_u[1] - oy
    vx, vy = axis_v[0] - ox, axis_v[1] - oy
    det = ux * vy - uy * vx

    def inverse(px, py):
        dx, dy = px - ox, py - oy
        u = (dx * vy - dy * vx) / det
        v = (ux * dy - uy * dx) / det
        return u, v
    return inverse


FACES = [
    ("top", face(LEFT, TOP, CENTRE), 1.0),
    ("left", face(LEFT, CENTRE, BOTTOM_LEFT), 0.80),
    ("right", face(CENTRE, RIGHT, BOTTOM), 0.62),
]


def cube(top, left, right=None):
    right = right or left
    textures = {"top": top, "left": left, "right": right}
    size, samples = 128, 4
    pixels = []
    eps = 0.004
    for y in range(size):
        for x in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(samples):
                for sx in range(samples):
                    px = x + (sx + 0.5) / samples
                    py = y + (sy + 0.5) / samples
                    for name, inverse, light in FACES:
                        u, v = inverse(px, py)
                        if -eps <= u <= 1 + eps and -eps <= v <= 1 + eps:
                            tx = min(15, max(0, int(u * 16)))
                            ty = min(15, max(0, int(v * 16)))
                            c = shade(textures[name].get(tx, ty), light)
                            a = c[3] / 255.0
                            acc[0] += c[0] * a
                            acc[1] += c[1] * a
                            acc[2] += c[2] * a
                            acc[3] += a
                            break
            n = samples * samples
            alpha = acc[3] / n
            if alpha <= 0:
                pixels.append((0, 0, 0, 0))
            else:
                pixels.append((int(acc[0] / acc[3] + 0.5), int(acc[1] / acc[3] + 0.5),
                               int(acc[2] / acc[3] + 0.5), int(alpha * 255 + 0.5)))
    return pixels, size


# --- sprites --------------------------------------------------------------

def outlined(t, factor=0.38):
    """A darker rim around the sprite, taken from the neighbouring colour."""
    out = t.copy()
    for y in range(16):
        for x in range(16):
            if t.get(x, y)[3] != 0:
                continue
            for dx, dy in ((0, -1), (-1, 0), (1, 0), (0, 1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < 16 and 0 <= ny < 16 and t.get(nx, ny)[3] == 255:
                    out.set(x, y, shade(t.get(nx, ny), factor))
                    break
    return out


def sprite(t):
    return [t.get(x, y) for y in range(16) for x in range(16)], 16


# --- block textures -------------------------------------------------------

def stone(name="stone"):
    t = noise(name, [hexrgb("7f7f7f"), hexrgb("747474"), hexrgb("888888"), hexrgb("6a6a6a"), hexrgb("929292")],
              [5, 4, 3, 2, 1])
    r = rng(name + "streak")
    for _ in range(5):
        x, y = r.randrange(16), r.randrange(16)
        for i in range(r.randrange(2, 4)):
            t.set(x + i, y, hexrgb("626262"))
    return t


def dirt():
    t = noise("dirt", [hexrgb("866043"), hexrgb("79553a"), hexrgb("96704f"), hexrgb("6b4a31")], [5, 4, 2, 2])
    r = rng("dirt-specks")
    for _ in range(10):
        t.set(r.randrange(16), r.randrange(16), r.choice([hexrgb("5a3d28"), hexrgb("a98866")]))
    return t


def grass_top():
    return noise("grass", [hexrgb("5f9f35"), hexrgb("55912f"), hexrgb("6cad3d"), hexrgb("4a8028"), hexrgb("79b845")],
                 [5, 4, 3, 2, 1])


def grass_side():
    t = dirt()
    top = grass_top()
    r = rng("grass-side")
    for x in range(16):
        depth = 3 + (1 if r.random() < 0.45 else 0) + (1 if r.random() < 0.15 else 0)
        for y in range(depth):
            t.set(x, y, top.get(x, y))
    return t


def cobblestone():
    r = rng("cobble")
    seeds = [(r.uniform(0, 16), r.uniform(0, 16), r.choice([hexrgb("8a8a8a"), hexrgb("7a7a7a"), hexrgb("969696"),
                                                               hexrgb("6f6f6f")])) for _ in range(9)]
    t = Texture()
    for y in range(16):
        for x in range(16):
            d = []
            for sx, sy, c in seeds:
                dx = min(abs(x + 0.5 - sx), 16 - abs(x + 0.5 - sx))
                dy = min(abs(y + 0.5 - sy), 16 - abs(y + 0.5 - sy))
                d.append((dx * dx + dy * dy, c))
            d.sort(key=lambda item: item[0])
            if d[1][0] ** 0.5 - d[0][0] ** 0.5 < 0.9:
                t.set(x, y, hexrgb("4e4e4e"))
            else:
                c = d[0][1]
                t.set(x, y, shade(c, 1.12) if (x + y) % 5 == 0 else c)
    return t


def planks(light="b8945f", mid="a27e4d", dark="8a6a3e", line="6b4f2c", name="planks"):
    r = rng(name)
    t = Texture()
    for board in range(4):
        seam = r.randrange(3, 13)
        for y in range(board * 4, board * 4 + 4):
            for x in range(16):
                if y % 4 == 3:
                    c = hexrgb(line)
                elif x == seam and y % 4 != 3:
                    c = hexrgb(dark)
                else:
                    c = hexrgb(r.choices([light, mid, dark], [4, 5, 1])[0])
                t.set(x, y, c)
    return t


def log_side():
    t = Texture()
    r = rng("log")
    for x in range(16):
        column = r.choice(["6b5131", "5e4529", "735838", "4f3a22"])
        for y in range(16):
            c = column if r.random() > 0.12 else r.choice(["4f3a22", "7d6140"])
            t.set(x, y, hexrgb(c))
    return t


def log_top():
    t = Texture()
    rings = ["b8945f", "a98554", "b8945f", "9c7a4b", "b08c58", "a0804f", "b8945f"]
    for y in range(16):
        for x in range(16):
            ring = min(x, y, 15 - x, 15 - y)
            t.set(x, y, hexrgb("5e4529" if ring == 0 else rings[ring % len(rings)]))
    return t


def leaves():
    t = noise("leaves", [hexrgb("3f7f26"), hexrgb("356e1f"), hexrgb("4a9130"), hexrgb("2a5717")], [5, 4, 3, 2])
    r = rng("leaf-holes")
    for _ in range(14):
        t.set(r.randrange(16), r.randrange(16), hexrgb("1f4411"))
    return t


def sand():
    return noise("sand", [hexrgb("dbcf9f"), hexrgb("d2c594"), hexrgb("e3d8ad"), hexrgb("c9bb88")], [5, 4, 3, 2])


def gravel():
    return noise("gravel", [hexrgb("857d78"), hexrgb("6e6764"), hexrgb("9b928c"), hexrgb("5b5451"), hexrgb("8f7c6c")],
                 [4, 4, 3, 2, 1])


def glass():
    t = Texture(hexrgb("bfe3ee", 70))
    frame = hexrgb("e8f6fa")
    for i in range(16):
        t.set(i, 0, frame)
        t.set(i, 15, frame)
        t.set(0, i, frame)
        t.set(15, i, frame)
    for i in range(4):
        t.set(3 + i, 6 - i, hexrgb("ffffff", 200))
        t.set(9 + i, 12 - i, hexrgb("ffffff", 170))
    t.set(10, 12, hexrgb("ffffff", 170))
    return t


def bricks():
    t = Texture()
    r = rng("bricks")
    for y in range(16):
        for x in range(16):
            offset = 0 if (y // 4) % 2 == 0 else 4
            if y % 4 == 3 or (x + offset) % 8 == 7:
                t.set(x, y, hexrgb("b5aba0"))
            else:
                t.set(x, y, hexrgb(r.choice(["9b4a36", "8e4331", "a8553f", "96462f"])))
    return t


def bookshelf_side():
    t = planks(name="shelf")
    r = rng("books")
    colours = ["8f2e2e", "2f5f8f", "3f7f3a", "8a6d2b", "6b3f7f", "2f7f7a", "a5552a"]
    for shelf in (1, 2):
        top = 1 + (shelf - 1) * 7 + 1
        x = 1
        while x < 15:
            width = 1 if r.random() < 0.7 else 2
            height = r.randrange(4, 6)
            c = hexrgb(r.choice(colours))
            for dx in range(width):
                for y in range(top + 5 - height, top + 5):
                    if x + dx < 15:
                        t.set(x + dx, y, shade(c, 1.15) if dx == 0 and width == 2 else c)
            for y in range(top, top + 5 - height):
                if x < 15:
                    t.set(x, y, hexrgb("3b2a18"))
            x += width
        for x in range(16):
            t.set(x, top + 5, hexrgb("6b4f2c"))
        t.set(0, top + 2, hexrgb("8a6a3e"))
    for x in range(16):
        t.set(x, 0, hexrgb("b8945f"))
        t.set(x, 15, hexrgb("6b4f2c"))
    return t


def crafting_top():
    t = planks(name="crafting-top")
    for i in range(16):
        for j in (0, 15):
            t.set(i, j, hexrgb("5a4126"))
            t.set(j, i, hexrgb("5a4126"))
    for i in range(2, 14):
        for j in (5, 10):
            t.set(i, j, hexrgb("6b4f2c"))
            t.set(j, i, hexrgb("6b4f2c"))
    return t


def crafting_side(front):
    t = planks(name="crafting-side")
    for x in range(16):
        t.set(x, 0, hexrgb("5a4126"))
        t.set(x, 1, hexrgb("7a5a33"))
    grid = [
        "................",
        "................",
        "................",
        "................",
        ".mmm.......i....",
        ".mmm......ii....",
        "..s......ii.....",
        "..s.....ii......",
        "..s....ii.......",
        "..s.............",
        "..s.............",
        "................",
        "................",
        "................",
        "................",
        "................",
    ] if front else [
        "................",
        "................",
        "................",
        "................",
        "....mmmmmm......",
        "....mmmmmm......",
        ".......s........",
        ".......s........",
        ".......s........",
        ".......s........",
        ".......s........",
        "................",
        "................",
        "................",
        "................",
        "................",
    ]
    return overlay(t, grid, {"m": hexrgb("8d8d8d"), "s": hexrgb("5a4126"), "i": hexrgb("c9c9c9")})


def furnace_front():
    t = noise("furnace-front", [hexrgb("7d7d7d"), hexrgb("747474"), hexrgb("878787")], [5, 3, 2])
    grid = [
        "bbbbbbbbbbbbbbbb",
        "b..............b",
        "b..dddddddddd..b",
        "b..............b",
        "b..............b",
        "b..............b",
        "b...oooooooo...b",
        "b...okkkkkko...b",
        "b...okkkkkko...b",
        "b...okffffko...b",
        "b...offfFffo...b",
        "b...oooooooo...b",
        "b..............b",
        "b..dddddddddd..b",
        "b..............b",
        "bbbbbbbbbbbbbbbb",
    ]
    return overlay(t, grid, {"b": hexrgb("5f5f5f"), "d": hexrgb("666666"), "o": hexrgb("4a4a4a"),
                             "k": hexrgb("1e1e1e"), "f": hexrgb("d66a1e"), "F": hexrgb("f2c14e")})


def furnace_side():
    t = noise("furnace-side", [hexrgb("7d7d7d"), hexrgb("747474"), hexrgb("878787")], [5, 3, 2])
    for i in range(16):
        for j in (0, 15):
            t.set(i, j, hexrgb("5f5f5f"))
            t.set(j, i, hexrgb("5f5f5f"))
    return t


def tnt_side():
    t = Texture()
    r = rng("tnt")
    for y in range(16):
        for x in range(16):
            if 5 <= y <= 10:
                t.set(x, y, hexrgb("e9e4da"))
            else:
                t.set(x, y, hexrgb(r.choice(["c8322b", "b52a24", "d63c33"])))
    letters = [
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
        ".kkk.k..k.kkk...",
        "..k..kk.k..k....",
        "..k..k.kk..k....",
        "..k..k..k..k....",
        "................",
        "................",
        "................",
        "................",
        "................",
        "................",
    ]
    t = overlay(t, letters, {"k": hexrgb("1f1f1f")})
    # centre the word
    shifted = Texture()
    for y in range(16):
        for x in range(16):
            shifted.set(x, y, t.get(x - 1, y) if 6 <= y <= 9 else t.get(x, y))
    for y in range(16):
        for x in (0,):
            if 6 <= y <= 9:
                shifted.set(x, y, hexrgb("e9e4da"))
    for x in range(16):
        shifted.set(x, 4, hexrgb("8f201b"))
        shifted.set(x, 11, hexrgb("8f201b"))
    return shifted


def tnt_top():
    t = noise("tnt-top", [hexrgb("c8322b"), hexrgb("b52a24"), hexrgb("d63c33")])
    for y in range(6, 10):
        for x in range(6, 10):
            t.set(x, y, hexrgb("3a3a3a"))
    t.set(7, 7, hexrgb("9a9a9a"))
    t.set(8, 8, hexrgb("9a9a9a"))
    return t


def obsidian():
    t = noise("obsidian", [hexrgb("14121d"), hexrgb("1d1829"), hexrgb("2a2140"), hexrgb("3b2c5c")], [5, 4, 2, 1])
    return t


def netherrack():
    return noise("netherrack", [hexrgb("6f2a2a"), hexrgb("803232"), hexrgb("5c2222"), hexrgb("944040")], [5, 4, 3, 2])


def snow():
    return noise("snow", [hexrgb("f4f8fb"), hexrgb("e6eef3"), hexrgb("fdfefe"), hexrgb("d9e4ea")], [5, 4, 3, 1])


def pumpkin_side():
    t = Texture()
    r = rng("pumpkin")
    for y in range(16):
        for x in range(16):
            c = hexrgb("c8701a") if x % 4 == 0 else hexrgb(r.choice(["e38a1f", "d98019", "ec9628"]))
            t.set(x, y, c)
    return t


def pumpkin_face():
    return overlay(pumpkin_side(), [
        "................",
        "................",
        "................",
        "...kk......kk...",
        "..kkkk....kkkk..",
        "..kyyk....kyyk..",
        "................",
        "................",
        "................",
        "..kkkkkkkkkkkk..",
        "..kyyyyyyyyyyk..",
        "...kykkykkyyk...",
        "....kk..kk.kk...",
        "................",
        "................",
        "................",
    ], {"k": hexrgb("3d1f08"), "y": hexrgb("f5c542")})


def pumpkin_top():
    t = pumpkin_side()
    for y in range(16):
        for x in range(16):
            ring = max(abs(x - 7.5), abs(y - 7.5))
            if ring < 2:
                t.set(x, y, hexrgb("6b5a2a") if ring < 1 else hexrgb("8a7a3a"))
    return t


def ore(spots, name):
    t = stone(name)
    r = rng(name + "-spots")
    centres = [(3, 3), (11, 4), (5, 10), (12, 12), (8, 7)]
    light, dark = hexrgb(spots[0]), hexrgb(spots[1])
    for cx, cy in centres:
        cx += r.randrange(-1, 2)
        cy += r.randrange(-1, 2)
        cells = [(0, 0), (1, 0), (0, 1), (1, 1), (-1, 0), (0, -1)]
        for dx, dy in cells[:r.randrange(3, 7)]:
            t.set(cx + dx, cy + dy, light if (dx + dy) % 2 == 0 else dark)
        t.set(cx + 1, cy + 1, dark)
    return t


def storage_block(light, mid, dark, name):
    l, m, d = hexrgb(light), hexrgb(mid), hexrgb(dark)
    t = Texture(m)
    for i in range(16):
        t.set(i, 0, l)
        t.set(0, i, l)
        t.set(i, 15, d)
        t.set(15, i, d)
    for i in range(2, 14):
        t.set(i, 2, d)
        t.set(2, i, d)
        t.set(i, 13, l)
        t.set(13, i, l)
    r = rng(name)
    for _ in range(6):
        x, y = r.randrange(4, 12), r.randrange(4, 12)
        t.set(x, y, l)
        t.set(x + 1, y, l)
    for _ in range(4):
        x, y = r.randrange(4, 12), r.randrange(4, 12)
        t.set(x, y, d)
    return t


def amethyst():
    t = noise("amethyst", [hexrgb("8d6acc"), hexrgb("7a55b8"), hexrgb("a07fdb"), hexrgb("6a47a3")], [5, 4, 3, 2])
    r = rng("amethyst-facets")
    # Crystal facets: short diagonal strokes, lit on one edge and shaded on the other.
    for _ in range(8):
        x, y = r.randrange(16), r.randrange(16)
        for i in range(r.randrange(2, 5)):
            t.set(x + i, y - i, hexrgb("d2b4f8"))
            t.set(x + i + 1, y - i, hexrgb("553887"))
    return t


def iron_block():
    t = Texture(hexrgb("dcdcdc"))
    for y in range(16):
        for x in range(16):
            if y in (0, 7, 8, 15) or x in (0, 15):
                t.set(x, y, hexrgb("b7b7b7") if y in (7, 15) or x == 15 else hexrgb("f2f2f2"))
            elif (x * 7 + y * 3) % 11 == 0:
                t.set(x, y, hexrgb("cfcfcf"))
    return t


# Mob heads: the face on the lit front (left) side.
def head(skin, face8, palette, top=None, side=None):
    base = noise("head-" + str(skin), [hexrgb(c) for c in skin])
    front = upscale8(face8, palette, base)
    return top or base, front, side or base


def creeper():
    skin = ["5fb34a", "4e9e3c", "6cc455", "418a33", "7ad061"]
    face8 = [
        "........",
        "........",
        ".kk..kk.",
        ".kk..kk.",
        "...kk...",
        "..kkkk..",
        "..kkkk..",
        "..k..k..",
    ]
    return head(skin, face8, {"k": hexrgb("1c2b19")})


def zombie():
    skin = ["4f8a5b", "447a4f", "5a9866"]
    hair = noise("zombie-hair", [hexrgb("2e4d33"), hexrgb("27422b"), hexrgb("35573a")])
    face8 = [
        "hhhhhhhh",
        "hhhhhhhh",
        "........",
        ".ww..ww.",
        ".wk..kw.",
        "...dd...",
        "..dddd..",
        "........",
    ]
    top, front, side = head(skin, face8, {"h": hexrgb("2e4d33"), "w": hexrgb("e6e6e6"), "k": hexrgb("1d3320"),
                                          "d": hexrgb("30593a")})
    side = side.copy()
    for y in range(4):
        for x in range(16):
            side.set(x, y, hair.get(x, y))
    return hair, front, side


def skeleton():
    skin = ["c9c9c9", "bdbdbd", "d6d6d6", "b1b1b1"]
    face8 = [
        "........",
        "........",
        ".kk..kk.",
        ".kk..kk.",
        "...kk...",
        "........",
        ".kkkkkk.",
        ".k.k.k..",
    ]
    return head(skin, face8, {"k": hexrgb("3a3a3a")})


def pig():
    skin = ["f0a5a2", "e99a97", "f5b3b0", "e08c89"]
    face8 = [
        "........",
        "........",
        "........",
        ".wk..kw.",
        "........",
        "..ssss..",
        "..nssn..",
        "..ssss..",
    ]
    return head(skin, face8, {"w": hexrgb("ffffff"), "k": hexrgb("2b1a1a"), "s": hexrgb("f7c2c0"),
                              "n": hexrgb("a35d5b")})


def enderman():
    skin = ["161616", "1e1e1e", "101010", "262626"]
    face8 = [
        "........",
        "........",
        "........",
        "........",
        "pPp..pPp",
        "........",
        "........",
        "........",
    ]
    return head(skin, face8, {"p": hexrgb("cc66ff"), "P": hexrgb("f2c7ff")})


def slime():
    body = noise("slime", [hexrgb("79c05a", 235), hexrgb("6fb552", 235), hexrgb("86cc66", 235)])
    face = upscale8([
        "........",
        "........",
        ".kk..kk.",
        ".kk..kk.",
        "........",
        "......k.",
        "........",
        "........",
    ], {"k": hexrgb("2e5c23")}, body)
    return body, face, body


# --- item sprites ---------------------------------------------------------

class Canvas:
    """A 16 by 16 grid of palette letters for shapes drawn by rule."""

    def __init__(self):
        self.cells = [["."] * 16 for _ in range(16)]

    def put(self, x, y, ch):
        if 0 <= x < 16 and 0 <= y < 16:
            self.cells[y][x] = ch

    def grid(self):
        return ["".join(row) for row in self.cells]


MATERIALS = {
    "wooden": ("c49a5c", "a27e4d", "6b4f2c"),
    "stone": ("a0a0a0", "7f7f7f", "585858"),
    "iron": ("f4f4f4", "d8d8d8", "9d9d9d"),
    "golden": ("fff27a", "f2c63a", "b8861b"),
    "diamond": ("a8fff4", "4fe0d2", "1f9e94"),
}
HANDLE = {"w": hexrgb("a27e4d"), "s": hexrgb("6b4f2c")}


def material_palette(material):
    light, mid, dark = MATERIALS[material]
    palette = {"H": hexrgb(light), "h": hexrgb(mid), "d": hexrgb(dark)}
    palette.update(HANDLE)
    return palette


def handle(c, start, end):
    """A diagonal stick from (start, 15 - start) up to x = end."""
    for x in range(start, end + 1):
        c.put(x, 15 - x, "w")
        c.put(x + 1, 15 - x, "s")


def pickaxe(material):
    c = Canvas()
    handle(c, 2, 9)
    arc = [(3, 4, "d"), (3, 3, "h"), (4, 3, "H"), (4, 2, "h"), (5, 2, "H"), (6, 2, "H"), (7, 2, "H"), (8, 2, "H"),
           (9, 2, "h"), (5, 3, "h"), (6, 3, "h"), (7, 3, "h"), (8, 3, "h"), (9, 3, "H"), (10, 3, "H"), (10, 4, "h"),
           (11, 4, "H"), (11, 5, "h"), (12, 5, "H"), (12, 6, "H"), (12, 7, "H"), (12, 8, "H"), (12, 9, "h"),
           (13, 6, "h"), (13, 7, "h"), (13, 8, "h"), (13, 9, "h"), (13, 10, "h"), (12, 10, "d"), (13, 11, "d"),
           (11, 6, "d"), (10, 5, "d"), (9, 4, "d"), (8, 4, "d"), (4, 4, "d"), (5, 4, "d"), (12, 11, "d")]
    for x, y, ch in arc:
        c.put(x, y, ch)
    c.put(10, 5, "s")
    return outlined(from_grid(c.grid(), material_palette(material)))


def axe(material):
    c = Canvas()
    handle(c, 2, 10)
    blade = [
        "................",
        "................",
        ".......HHh......",
        "......HHhhh.....",
        ".....HHhhhhd....",
        ".....Hhhhhhdd...",
        "......hhhh.dd...",
        ".......hh...d...",
        "................",
    ]
    for y, row in enumerate(blade):
        for x, ch in enumerate(row):
            if ch != ".":
                c.put(x + 1, y, ch)
    return outlined(from_grid(c.grid(), material_palette(material)))


def shovel(material):
    c = Canvas()
    handle(c, 2, 9)
    for x, y, ch in [(10, 2, "H"), (11, 2, "H"), (12, 2, "h"), (9, 3, "H"), (10, 3, "H"), (11, 3, "h"),
                     (12, 3, "h"), (13, 3, "d"), (9, 4, "H"), (10, 4, "h"), (11, 4, "h"), (12, 4, "h"),
                     (13, 4, "d"), (10, 5, "h"), (11, 5, "h"), (12, 5, "d"), (11, 6, "d"), (9, 5, "h"),
                     (10, 6, "d")]:
        c.put(x, y, ch)
    return outlined(from_grid(c.grid(), material_palette(material)))


def hoe(material):
    c = Canvas()
    handle(c, 2, 10)
    for x, y, ch in [(7, 3, "H"), (8, 3, "H"), (9, 3, "H"), (10, 3, "h"), (11, 3, "h"), (12, 3, "d"),
                     (8, 4, "h"), (9, 4, "h"), (10, 4, "h"), (11, 4, "d"), (12, 4, "d")]:
        c.put(x, y, ch)
    return outlined(from_grid(c.grid(), material_palette(material)))


def sword(material):
    c = Canvas()
    for x in range(6, 15):
        for y, ch in ((13 - x, "H"), (14 - x, "h"), (15 - x, "d")):
            if y >= 1:
                c.put(x, y, ch)
    c.put(14, 1, "H")
    for x in range(3, 8):
        c.put(x, x + 4, "g")
    for x in range(4, 7):
        c.put(x, x + 3, "g")
    c.put(4, 10, "w")
    c.put(3, 11, "w")
    c.put(4, 11, "s")
    c.put(3, 12, "s")
    c.put(2, 12, "w")
    c.put(1, 13, "p")
    c.put(2, 13, "p")
    c.put(1, 14, "p")
    palette = material_palette(material)
    palette["g"] = hexrgb("6b4f2c") if material == "wooden" else hexrgb("4a3a28")
    palette["p"] = hexrgb(MATERIALS[material][1])
    return outlined(from_grid(c.grid(), palette))


GRIDS = {}

GRIDS["apple"] = ([
    "................",
    "........s.......",
    ".......s.ll.....",
    ".......sllL.....",
    "...rrrr.s.rrr...",
    "..rRRrrrrrrrrr..",
    ".rRhRrrrrrrrrdr.",
    ".rhRrrrrrrrrrdr.",
    ".rRrrrrrrrrrrdr.",
    ".rrrrrrrrrrrddr.",
    ".rrrrrrrrrrrddr.",
    "..rrrrrrrrrddr..",
    "..rrrrrrrrdddr..",
    "...rrrddrdddr...",
    "....rrr..rrr....",
    "................",
], {"s": hexrgb("6b4423"), "l": hexrgb("5aa83a"), "L": hexrgb("3d7f27"), "r": hexrgb("d42b32"),
    "R": hexrgb("ee5a5f"), "h": hexrgb("ffc9c9"), "d": hexrgb("9c1a22")})

GRIDS["golden_apple"] = (GRIDS["apple"][0], {"s": hexrgb("6b4423"), "l": hexrgb("5aa83a"), "L": hexrgb("3d7f27"),
                                              "r": hexrgb("f2c63a"), "R": hexrgb("ffe27a"), "h": hexrgb("fffbe0"),
                                              "d": hexrgb("c08f1b")})

GRIDS["bread"] = ([
    "................",
    "................",
    "................",
    "................",
    ".........bbbb...",
    "......bbbBBBbb..",
    "....bbBBcBBcBbb.",
    "..bbBBcBBcBBbbb.",
    ".bbBcBBcBBbbbbd.",
    ".bBBBBBBbbbbbdd.",
    ".bbbbbbbbbbddd..",
    "..dddbbbbdddd...",
    "....dddddd......",
    "................",
    "................",
    "................",
], {"b": hexrgb("c48a3e"), "B": hexrgb("dca459"), "c": hexrgb("f0d09a"), "d": hexrgb("8f5f25")})

GRIDS["carrot"] = ([
    "................",
    "..........g.g...",
    "...........gGg..",
    ".........g.Gg...",
    "..........ooG.g.",
    ".........oOoo...",
    "........oOoo....",
    ".......oOood....",
    "......oOood.....",
    ".....oOood......",
    "....oOodd.......",
    "...oOod.........",
    "..oodd..........",
    "..od............",
    "................",
    "................",
], {"g": hexrgb("4f9e2f"), "G": hexrgb("74c94a"), "o": hexrgb("ec8a1f"), "O": hexrgb("ffb347"),
    "d": hexrgb("b8600f")})

GRIDS["cookie"] = ([
    "................",
    "................",
    "................",
    ".....cccccc.....",
    "....cCCCkCCc....",
    "...cCkCCCCCcc...",
    "...cCCCCCkCcc...",
    "...ckCCCCCCcd...",
    "...cCCCkCCccd...",
    "...cCCCCCcckd...",
    "....cckcccdd....",
    ".....dddddd.....",
    "................",
    "................",
    "................",
    "................",
], {"c": hexrgb("c98a4a"), "C": hexrgb("e0a867"), "k": hexrgb("4a2a14"), "d": hexrgb("8f5a2a")})

GRIDS["melon_slice"] = ([
    "................",
    "................",
    "................",
    "................",
    "................",
    ".gggggggggggggg.",
    ".wrrrrrrrrrrrrw.",
    "..wrrkrrrrkrrw..",
    "...wrrrrrrrrw...",
    "....wrrrkrrw....",
    ".....wrrrrw.....",
    "......wrrw......",
    ".......ww.......",
    "................",
    "................",
    "................",
], {"g": hexrgb("3f8a2a"), "w": hexrgb("d8f0a0"), "r": hexrgb("e8474f"), "k": hexrgb("2a1a14")})

GRIDS["cooked_porkchop"] = ([
    "................",
    "................",
    "................",
    "......mmmm......",
    "....mmMMMMmm....",
    "...mMMMMMMMMm...",
    "..mMMffMMMMMMm..",
    "..mMMMMMMfMMMm..",
    "..mMMMMMMMMMMmb.",
    "...mMMMfMMMMmbbb",
    "....mmMMMMmm..bb",
    "......mmmm......",
    "................",
    "................",
    "................",
    "................",
], {"m": hexrgb("8a4a2a"), "M": hexrgb("b86a3e"), "f": hexrgb("e8c8a0"), "b": hexrgb("eae0cf")})

GRIDS["coal"] = ([
    "................",
    "................",
    "................",
    "......kkkk......",
    "....kkKkkkkk....",
    "...kKKkkkkkkk...",
    "...kKkkkkGkkk...",
    "..kkkkkkkkkkkk..",
    "..kkkGkkkkkkdk..",
    "..kkkkkkkkkkdk..",
    "...kkkkkkkddk...",
    "....kkkkdddk....",
    "......kkkk......",
    "................",
    "................",
    "................",
], {"k": hexrgb("2e2e2e"), "K": hexrgb("5a5a5a"), "G": hexrgb("464646"), "d": hexrgb("1a1a1a")})


def ingot(light, mid, dark):
    return ([
        "................",
        "................",
        "................",
        "................",
        "................",
        "......HHHHHHH...",
        ".....HhhhhhhdH..",
        "....HhhhhhhhdHd.",
        "...HHHHHHHHdHdd.",
        "..HhhhhhhhhdHdd.",
        "..Hhhhhhhhhdddd.",
        "..Hhhhhhhhhddd..",
        "..ddddddddddd...",
        "................",
        "................",
        "................",
    ], {"H": hexrgb(light), "h": hexrgb(mid), "d": hexrgb(dark)})


GRIDS["iron_ingot"] = ingot("f4f4f4", "d0d0d0", "8f8f8f")
GRIDS["gold_ingot"] = ingot("fff27a", "f2c63a", "b07f16")


def gem(light, mid, dark, shine="ffffff"):
    return ([
        "................",
        "................",
        "................",
        ".....HHHHHH.....",
        "....HwHhhhhh....",
        "...HwHhhhhhhh...",
        "..HHhhhhhhhhhd..",
        "..hhhhhhhhhhdd..",
        "...hhhhhhhhdd...",
        "....hhhhhhdd....",
        ".....hhhhdd.....",
        "......hhdd......",
        ".......dd.......",
        "................",
        "................",
        "................",
    ], {"H": hexrgb(light), "h": hexrgb(mid), "d": hexrgb(dark), "w": hexrgb(shine)})


GRIDS["diamond"] = gem("c8fff8", "4fe0d2", "1f9e94")
GRIDS["emerald"] = ([
    "................",
    "................",
    ".......HH.......",
    "......HwHh......",
    ".....HwHhhh.....",
    ".....HHhhhd.....",
    "....HHhhhhdd....",
    "....Hhhhhhdd....",
    "....hhhhhhdd....",
    "....hhhhhddd....",
    ".....hhhhdd.....",
    ".....hhhddd.....",
    "......hhdd......",
    ".......dd.......",
    "................",
    "................",
], {"H": hexrgb("8cf5a8"), "h": hexrgb("27c45a"), "d": hexrgb("137a35"), "w": hexrgb("e8fff0")})

GRIDS["redstone"] = ([
    "................",
    "................",
    "................",
    "........r.......",
    "....r..rRr..r...",
    "...rRr..r..rRr..",
    "....r.rr.r..r...",
    "......rRRr......",
    ".r...rRRRRr...r.",
    "rRr...rRRr...rRr",
    ".r..r..rr..r..r.",
    "...rRr....rRr...",
    "....r..rr..r....",
    ".......rRr......",
    "........r.......",
    "................",
], {"r": hexrgb("9c0f0f"), "R": hexrgb("ff3030")})

GRIDS["stick"] = ([
    "................",
    "................",
    "............ws..",
    "...........ws...",
    "..........ws....",
    ".........ws.....",
    "........ws......",
    ".......ws.......",
    "......ws........",
    ".....ws.........",
    "....ws..........",
    "...ws...........",
    "..ws............",
    "................",
    "................",
    "................",
], HANDLE)

GRIDS["bow"] = ([
    "................",
    "........wwww....",
    "......ww....s...",
    ".....w.......s..",
    "....w........t..",
    "...w........t.s.",
    "...w.......t..s.",
    "..w.......t...s.",
    "..w......t....s.",
    "..w.....t.....s.",
    "..w....t......s.",
    "..w...t......s..",
    "...w.t......s...",
    "...wt.....ss....",
    "....wwwsss......",
    "................",
], {"w": hexrgb("a27e4d"), "s": hexrgb("6b4f2c"), "t": hexrgb("e8e8e8")})

GRIDS["arrow"] = ([
    "................",
    "..........HHHHH.",
    "...........HhhH.",
    "............hhH.",
    "...........s.hH.",
    "..........s...d.",
    ".........s......",
    "........s.......",
    ".......s........",
    "......s.........",
    ".....s..........",
    "....s...........",
    "..fs............",
    ".fsF............",
    "..F.............",
    "................",
], {"h": hexrgb("8f8f8f"), "H": hexrgb("d8d8d8"), "d": hexrgb("6d6d6d"), "s": hexrgb("8a6a3e"),
    "f": hexrgb("f2f2f2"), "F": hexrgb("c8c8c8")})

GRIDS["shield"] = ([
    "................",
    "................",
    "...ooooooooooo..",
    "...oWWWWWWWWWo..",
    "...oWwwwiwwwWo..",
    "...oWwwwiwwwWo..",
    "...oWwwiiiwwWo..",
    "...oWiiiiiiiWo..",
    "...oWwwiiiwwWo..",
    "...oWwwwiwwwWo..",
    "...oWwwwiwwwWo..",
    "....oWwwiwwWo...",
    ".....oWwwwWo....",
    "......oWWWo.....",
    ".......ooo......",
    "................",
], {"o": hexrgb("6d6d6d"), "W": hexrgb("a27e4d"), "w": hexrgb("b8945f"), "i": hexrgb("9d9d9d")})

GRIDS["iron_chestplate"] = ([
    "................",
    "................",
    "...HHH....HHH...",
    "..HhhhH..Hhhhd..",
    "..HhhhhHHhhhhd..",
    "..HhhhhhhhhhhD..",
    "...dHhhhhhhhD...",
    "....Hhhhhhhhd...",
    "....Hhhhhhhhd...",
    "....Hhhhhhhhd...",
    "....Hhhhhhhhd...",
    "....Hhhhhhhhd...",
    "....Hhhhhhhhd...",
    "....dddddddddd..",
    "................",
    "................",
], {"H": hexrgb("f4f4f4"), "h": hexrgb("d0d0d0"), "d": hexrgb("8f8f8f"), "D": hexrgb("8f8f8f")})

GRIDS["diamond_helmet"] = ([
    "................",
    "................",
    "................",
    "................",
    "....HHHHHHHH....",
    "...HhhhhhhhhH...",
    "..HhhhhhhhhhhH..",
    "..Hhhhhhhhhhhd..",
    "..Hhhhhhhhhhhd..",
    "..Hhd......Hhd..",
    "..Hhd......Hhd..",
    "..dd........dd..",
    "................",
    "................",
    "................",
    "................",
], {"H": hexrgb("a8fff4"), "h": hexrgb("4fe0d2"), "d": hexrgb("1f9e94")})

GRIDS["fishing_rod"] = ([
    "................",
    "...........ws...",
    "..........ws.t..",
    ".........ws..t..",
    "........ws...t..",
    ".......ws....t..",
    "......ws.....t..",
    ".....ws......t..",
    "....ws.......t..",
    "...ws........t..",
    "..ws.........t..",
    ".ws.........rrr.",
    ".............r..",
    ".............g..",
    "............gg..",
    "................",
], {"w": hexrgb("a27e4d"), "s": hexrgb("6b4f2c"), "t": hexrgb("e8e8e8"), "r": hexrgb("d42b32"),
    "g": hexrgb("9d9d9d")})


GRIDS["potion"] = ([
    "................",
    "......cccc......",
    "......CCCC......",
    ".......gg.......",
    ".......gg.......",
    "......gppg......",
    ".....gpwppg.....",
    "....gpwpppPg....",
    "...gpwppppPPg...",
    "...gppppppPPg...",
    "...gpppppPPPg...",
    "...gppppPPPPg...",
    "....gPPPPPPg....",
    ".....gggggg.....",
    "................",
    "................",
], {"c": hexrgb("8a6a3e"), "C": hexrgb("6b4f2c"), "g": hexrgb("cfe8f0"), "p": hexrgb("e8325a"),
    "P": hexrgb("a81e3f"), "w": hexrgb("ffd0dc")})

GRIDS["experience_bottle"] = (GRIDS["potion"][0], {"c": hexrgb("8a6a3e"), "C": hexrgb("6b4f2c"),
                                                   "g": hexrgb("cfe8f0"), "p": hexrgb("8fe84a"),
                                                   "P": hexrgb("4fa82a"), "w": hexrgb("f0ffd0")})

GRIDS["ender_pearl"] = ([
    "................",
    "................",
    "................",
    "................",
    "......oooo......",
    ".....oGGgoo.....",
    "....oGwGgggo....",
    "....oGGggkgo....",
    "....oggkkkgo....",
    "....oggkkggo....",
    ".....oggggo.....",
    "......oooo......",
    "................",
    "................",
    "................",
    "................",
], {"o": hexrgb("0f3b33"), "G": hexrgb("3fb8a0"), "g": hexrgb("1f7f6e"), "k": hexrgb("0b4a40"),
    "w": hexrgb("c8fff0")})

GRIDS["enchanted_book"] = ([
    "................",
    "................",
    "....pppppppppp..",
    "...pPPPPPPPPPpw.",
    "...pPPsPPPPPPpw.",
    "...pPPPPPPsPPpw.",
    "...pPPPPPPPPPpw.",
    "...pPPPPsPPPPpw.",
    "...pPsPPPPPPPpw.",
    "...pPPPPPPPsPpw.",
    "...pPPPPPPPPPpw.",
    "...pPPPsPPPPPpw.",
    "...pPPPPPPPPPpw.",
    "...ppppppppppww.",
    "....wwwwwwwwww..",
    "................",
], {"p": hexrgb("5a2a7f"), "P": hexrgb("8a4fc0"), "s": hexrgb("f0c8ff"), "w": hexrgb("e8e0d0")})

GRIDS["book"] = (GRIDS["enchanted_book"][0], {"p": hexrgb("6b3a1f"), "P": hexrgb("8f4f2a"), "s": hexrgb("8f4f2a"),
                                              "w": hexrgb("e8e0d0")})

GRIDS["blaze_rod"] = ([
    "................",
    "................",
    "...........yY...",
    "..........yYo...",
    ".........yYo....",
    "........yYo.....",
    ".......yYo......",
    "......yYo.......",
    ".....yYo........",
    "....yYo.........",
    "...yYo..........",
    "..yYo...........",
    "..Yo............",
    "................",
    "................",
    "................",
], {"y": hexrgb("ffd23f"), "Y": hexrgb("fff3a0"), "o": hexrgb("e88a1a")})

GRIDS["nether_star"] = ([
    "................",
    ".......w........",
    ".......w........",
    "......wWw.......",
    "......wWw.......",
    ".ww..wWWWw..ww..",
    "..wwwWWWWWwww...",
    "...wWWWyWWWw....",
    "....wWWWWWw.....",
    "....wWWwWWw.....",
    "...wWWw.wWWw....",
    "...wWw...wWw....",
    "..wWw.....wWw...",
    "..ww.......ww...",
    "................",
    "................",
], {"w": hexrgb("c8d0e8"), "W": hexrgb("ffffff"), "y": hexrgb("fff7b0")})

GRIDS["bucket"] = ([
    "................",
    "................",
    ".....dddddd.....",
    "....d......d....",
    "...d........d...",
    "...HHHHHHHHHH...",
    "...HkkkkkkkkH...",
    "...HhhhhhhhhH...",
    "....Hhhhhhhd....",
    "....Hhhhhhhd....",
    "....Hhhhhhhd....",
    ".....Hhhhhd.....",
    ".....Hhhhhd.....",
    ".....dddddd.....",
    "................",
    "................",
], {"d": hexrgb("8f8f8f"), "H": hexrgb("f4f4f4"), "h": hexrgb("d0d0d0"), "k": hexrgb("4a4a4a")})

GRIDS["water_bucket"] = (GRIDS["bucket"][0], {"d": hexrgb("8f8f8f"), "H": hexrgb("f4f4f4"), "h": hexrgb("d0d0d0"),
                                              "k": hexrgb("3f76e4")})

GRIDS["compass"] = ([
    "................",
    "................",
    "................",
    ".....gggggg.....",
    "....gGGGGGGg....",
    "...gGffffffGg...",
    "...gGfffrffGg...",
    "...gGffrrffGg...",
    "...gGffkkffGg...",
    "...gGffkfffGg...",
    "...gGffffffGg...",
    "....gGGGGGGg....",
    ".....gggggg.....",
    "................",
    "................",
    "................",
], {"g": hexrgb("6d6d6d"), "G": hexrgb("b0b0b0"), "f": hexrgb("e8e0c8"), "r": hexrgb("d42b32"),
    "k": hexrgb("4a4a5a")})

GRIDS["clock"] = ([
    "................",
    "................",
    "................",
    ".....gggggg.....",
    "....gYYYYYYg....",
    "...gYffffffYg...",
    "...gYfffkffYg...",
    "...gYfffkffYg...",
    "...gYfffkkkYg...",
    "...gYffffffYg...",
    "...gYffffffYg...",
    "....gYYYYYYg....",
    ".....gggggg.....",
    "................",
    "................",
    "................",
], {"g": hexrgb("a0741a"), "Y": hexrgb("f2c63a"), "f": hexrgb("f7ecc8"), "k": hexrgb("3a2a14")})

GRIDS["torch"] = ([
    "................",
    "................",
    "................",
    "................",
    "......oyyo......",
    "......yYYy......",
    "......oyyo......",
    ".......ws.......",
    ".......ws.......",
    ".......ws.......",
    ".......ws.......",
    ".......ws.......",
    ".......ws.......",
    ".......ws.......",
    "................",
    "................",
], {"o": hexrgb("e86a1a"), "y": hexrgb("ffc83f"), "Y": hexrgb("fff7c0"), "w": hexrgb("a27e4d"),
    "s": hexrgb("6b4f2c")})

GRIDS["bone"] = ([
    "................",
    "................",
    "............bb..",
    "...........bBBb.",
    "..........bBBb..",
    ".........bBb....",
    "........bBb.....",
    ".......bBb......",
    "......bBb.......",
    ".....bBb........",
    "....bBb.........",
    "..bBBb..........",
    ".bBBb...........",
    "..bb............",
    "................",
    "................",
], {"b": hexrgb("c8c2b0"), "B": hexrgb("f2eee2")})

GRIDS["feather"] = ([
    "................",
    "............ww..",
    "..........wwWw..",
    ".........wWWw...",
    "........wWWw....",
    ".......wWWw.....",
    "......wWWgw.....",
    ".....wWWgw......",
    "....wWWgw.......",
    "....wWgw........",
    "...wWgw.........",
    "...wgw..........",
    "..gw............",
    ".g..............",
    "................",
    "................",
], {"w": hexrgb("d8d8d8"), "W": hexrgb("ffffff"), "g": hexrgb("9d9d9d")})

GRIDS["map"] = ([
    "................",
    "................",
    "..pppppppppppp..",
    "..pgggbbbbgggp..",
    "..pgggbbbgggbp..",
    "..pggbbbggggbp..",
    "..pgbbbggrggbp..",
    "..pgbbggggggbp..",
    "..pbbgggyggbbp..",
    "..pbgggggggbbp..",
    "..pgggbbgggbbp..",
    "..pggbbbbggggp..",
    "..pgbbbbbbgggp..",
    "..pppppppppppp..",
    "................",
    "................",
], {"p": hexrgb("d8c8a0"), "g": hexrgb("8fb85a"), "b": hexrgb("5a8fd0"), "r": hexrgb("d42b32"),
    "y": hexrgb("f2c63a")})


def grid_item(name):
    grid, palette = GRIDS[name]
    return outlined(from_grid(grid, palette))


# --- catalogue ------------------------------------------------------------

def block(top, left=None, right=None):
    return lambda: cube(top, left or top, right or left or top)


def mob(make):
    def draw():
        top, front, side = make()
        return cube(top, front, side)
    return draw


def item(make, *args):
    return lambda: sprite(make(*args))


def grid(name):
    return lambda: sprite(grid_item(name))


# id, category, picture, English, Russian, Ukrainian
CATALOGUE = [
    ("grass_block", "blocks", block(grass_top(), grass_side()), "Grass Block", "Блок травы", "Блок трави"),
    ("dirt", "blocks", block(dirt()), "Dirt", "Земля", "Земля"),
    ("stone", "blocks", block(stone()), "Stone", "Камень", "Камінь"),
    ("cobblestone", "blocks", block(cobblestone()), "Cobblestone", "Булыжник", "Кругляк"),
    ("oak_planks", "blocks", block(planks()), "Oak Planks", "Дубовые доски", "Дубові дошки"),
    ("oak_log", "blocks", block(log_top(), log_side()), "Oak Log", "Дубовое бревно", "Дубова колода"),
    ("oak_leaves", "blocks", block(leaves()), "Oak Leaves", "Дубовая листва", "Дубове листя"),
    ("sand", "blocks", block(sand()), "Sand", "Песок", "Пісок"),
    ("gravel", "blocks", block(gravel()), "Gravel", "Гравий", "Гравій"),
    ("glass", "blocks", block(glass()), "Glass", "Стекло", "Скло"),
    ("bricks", "blocks", block(bricks()), "Bricks", "Кирпичи", "Цегла"),
    ("bookshelf", "blocks", block(planks(name="shelf-top"), bookshelf_side()), "Bookshelf", "Книжная полка",
     "Книжкова полиця"),
    ("crafting_table", "blocks", block(crafting_top(), crafting_side(True), crafting_side(False)), "Crafting Table",
     "Верстак", "Верстак"),
    ("furnace", "blocks", block(furnace_side(), furnace_front(), furnace_side()), "Furnace", "Печь", "Піч"),
    ("tnt", "blocks", block(tnt_top(), tnt_side()), "TNT", "Динамит", "Динаміт"),
    ("obsidian", "blocks", block(obsidian()), "Obsidian", "Обсидиан", "Обсидіан"),
    ("netherrack", "blocks", block(netherrack()), "Netherrack", "Незерак", "Незерак"),
    ("snow_block", "blocks", block(snow()), "Snow Block", "Снежный блок", "Сніговий блок"),
    ("carved_pumpkin", "blocks", block(pumpkin_top(), pumpkin_face(), pumpkin_side()), "Carved Pumpkin",
     "Вырезанная тыква", "Вирізаний гарбуз"),
    ("coal_ore", "blocks", block(ore(("2e2e2e", "1a1a1a"), "coal")), "Coal Ore", "Угольная руда", "Вугільна руда"),
    ("iron_ore", "blocks", block(ore(("e0b89a", "b08868"), "iron")), "Iron Ore", "Железная руда", "Залізна руда"),
    ("gold_ore", "blocks", block(ore(("fce35a", "d9a520"), "gold")), "Gold Ore", "Золотая руда", "Золота руда"),
    ("redstone_ore", "blocks", block(ore(("ff3030", "9c0f0f"), "redstone")), "Redstone Ore", "Редстоуновая руда",
     "Редстоунова руда"),
    ("diamond_ore", "blocks", block(ore(("7ff5ec", "2fb8ad"), "diamond")), "Diamond Ore", "Алмазная руда",
     "Алмазна руда"),
    ("emerald_ore", "blocks", block(ore(("4ff08a", "179e48"), "emerald")), "Emerald Ore", "Изумрудная руда",
     "Смарагдова руда"),
    ("iron_block", "blocks", block(iron_block()), "Block of Iron", "Железный блок", "Залізний блок"),
    ("gold_block", "blocks", block(storage_block("fff27a", "f2c63a", "c08f1b", "gold-block")), "Block of Gold",
     "Золотой блок", "Золотий блок"),
    ("diamond_block", "blocks", block(storage_block("c8fff8", "5fe3d7", "26a89d", "diamond-block")),
     "Block of Diamond", "Алмазный блок", "Алмазний блок"),
    ("emerald_block", "blocks", block(storage_block("8cf5a8", "2ecc62", "168a3e", "emerald-block")),
     "Block of Emerald", "Изумрудный блок", "Смарагдовий блок"),
    ("amethyst_block", "blocks", block(amethyst()), "Block of Amethyst", "Аметистовый блок", "Аметистовий блок"),

    ("item-wooden_sword", "combat", item(sword, "wooden"), "Wooden Sword", "Деревянный меч", "Дерев'яний меч"),
    ("item-iron_sword", "combat", item(sword, "iron"), "Iron Sword", "Железный меч", "Залізний меч"),
    ("item-golden_sword", "combat", item(sword, "golden"), "Golden Sword", "Золотой меч", "Золотий меч"),
    ("item-diamond_sword", "combat", item(sword, "diamond"), "Diamond Sword", "Алмазный меч", "Алмазний меч"),
    ("item-bow", "combat", grid("bow"), "Bow", "Лук", "Лук"),
    ("item-arrow", "combat", grid("arrow"), "Arrow", "Стрела", "Стріла"),
    ("item-shield", "combat", grid("shield"), "Shield", "Щит", "Щит"),
    ("item-iron_chestplate", "combat", grid("iron_chestplate"), "Iron Chestplate", "Железный нагрудник",
     "Залізний нагрудник"),
    ("item-diamond_helmet", "combat", grid("diamond_helmet"), "Diamond Helmet", "Алмазный шлем", "Алмазний шолом"),

    ("item-wooden_pickaxe", "tools", item(pickaxe, "wooden"), "Wooden Pickaxe", "Деревянная кирка",
     "Дерев'яне кайло"),
    ("item-stone_pickaxe", "tools", item(pickaxe, "stone"), "Stone Pickaxe", "Каменная кирка", "Кам'яне кайло"),
    ("item-iron_pickaxe", "tools", item(pickaxe, "iron"), "Iron Pickaxe", "Железная кирка", "Залізне кайло"),
    ("item-golden_pickaxe", "tools", item(pickaxe, "golden"), "Golden Pickaxe", "Золотая кирка", "Золоте кайло"),
    ("item-diamond_pickaxe", "tools", item(pickaxe, "diamond"), "Diamond Pickaxe", "Алмазная кирка",
     "Алмазне кайло"),
    ("item-iron_axe", "tools", item(axe, "iron"), "Iron Axe", "Железный топор", "Залізна сокира"),
    ("item-diamond_axe", "tools", item(axe, "diamond"), "Diamond Axe", "Алмазный топор", "Алмазна сокира"),
    ("item-iron_shovel", "tools", item(shovel, "iron"), "Iron Shovel", "Железная лопата", "Залізна лопата"),
    ("item-diamond_shovel", "tools", item(shovel, "diamond"), "Diamond Shovel", "Алмазная лопата",
     "Алмазна лопата"),
    ("item-fishing_rod", "tools", grid("fishing_rod"), "Fishing Rod", "Удочка", "Вудка"),
    ("item-iron_hoe", "tools", item(hoe, "iron"), "Iron Hoe", "Железная мотыга", "Залізна мотика"),

    ("item-apple", "food", grid("apple"), "Apple", "Яблоко", "Яблуко"),
    ("item-golden_apple", "food", grid("golden_apple"), "Golden Apple", "Золотое яблоко", "Золоте яблуко"),
    ("item-bread", "food", grid("bread"), "Bread", "Хлеб", "Хліб"),
    ("item-carrot", "food", grid("carrot"), "Carrot", "Морковь", "Морква"),
    ("item-cookie", "food", grid("cookie"), "Cookie", "Печенье", "Печиво"),
    ("item-melon_slice", "food", grid("melon_slice"), "Melon Slice", "Ломтик арбуза", "Скибка кавуна"),
    ("item-cooked_porkchop", "food", grid("cooked_porkchop"), "Cooked Porkchop", "Жареная свинина",
     "Смажена свинина"),

    ("creeper_head", "mobs", mob(creeper), "Creeper Head", "Голова крипера", "Голова кріпера"),
    ("zombie_head", "mobs", mob(zombie), "Zombie Head", "Голова зомби", "Голова зомбі"),
    ("skeleton_skull", "mobs", mob(skeleton), "Skeleton Skull", "Череп скелета", "Череп скелета"),
    ("pig_head", "mobs", mob(pig), "Pig Head", "Голова свиньи", "Голова свині"),
    ("enderman_head", "mobs", mob(enderman), "Enderman Head", "Голова эндермена", "Голова ендермена"),
    ("slime", "mobs", mob(slime), "Slime", "Слизень", "Слиз"),

    ("item-coal", "materials", grid("coal"), "Coal", "Уголь", "Вугілля"),
    ("item-iron_ingot", "materials", grid("iron_ingot"), "Iron Ingot", "Железный слиток", "Залізний злиток"),
    ("item-gold_ingot", "materials", grid("gold_ingot"), "Gold Ingot", "Золотой слиток", "Золотий злиток"),
    ("item-diamond", "materials", grid("diamond"), "Diamond", "Алмаз", "Алмаз"),
    ("item-emerald", "materials", grid("emerald"), "Emerald", "Изумруд", "Смарагд"),
    ("item-redstone", "materials", grid("redstone"), "Redstone Dust", "Редстоун", "Редстоун"),
    ("item-stick", "materials", grid("stick"), "Stick", "Палка", "Палиця"),

    ("item-potion", "magic", grid("potion"), "Potion", "Зелье", "Зілля"),
    ("item-experience_bottle", "magic", grid("experience_bottle"), "Bottle o' Enchanting", "Пузырёк опыта",
     "Пляшечка досвіду"),
    ("item-ender_pearl", "magic", grid("ender_pearl"), "Ender Pearl", "Жемчуг Края", "Перлина Краю"),
    ("item-enchanted_book", "magic", grid("enchanted_book"), "Enchanted Book", "Зачарованная книга",
     "Зачарована книга"),
    ("item-blaze_rod", "magic", grid("blaze_rod"), "Blaze Rod", "Огненный стержень", "Вогняний стрижень"),
    ("item-nether_star", "magic", grid("nether_star"), "Nether Star", "Звезда Незера", "Зірка Незеру"),

    ("item-bucket", "items", grid("bucket"), "Bucket", "Ведро", "Відро"),
    ("item-water_bucket", "items", grid("water_bucket"), "Water Bucket", "Ведро воды", "Відро води"),
    ("item-compass", "items", grid("compass"), "Compass", "Компас", "Компас"),
    ("item-clock", "items", grid("clock"), "Clock", "Часы", "Годинник"),
    ("item-map", "items", grid("map"), "Map", "Карта", "Мапа"),
    ("item-torch", "items", grid("torch"), "Torch", "Факел", "Смолоскип"),
    ("item-book", "items", grid("book"), "Book", "Книга", "Книга"),
    ("item-bone", "items", grid("bone"), "Bone", "Кость", "Кістка"),
    ("item-feather", "items", grid("feather"), "Feather", "Перо", "Перо"),
]


def main():
    only = set(sys.argv[1:])
    os.makedirs(OUT, exist_ok=True)
    catalog = []
    names = {"en": {}, "ru": {}, "uk": {}}
    ids = set()
    for entry_id, category, draw, en, ru, uk in CATALOGUE:
        assert entry_id not in ids, entry_id
        ids.add(entry_id)
        if not only or entry_id in only:
            pixels, size = draw()
            write_png(os.path.join(OUT, entry_id + ".png"), pixels, size, size)
        catalog.append({"id": entry_id, "src": "/assets/instance-icons/" + entry_id + ".png",
                        "category": category, "name": en})
        for language, text in (("en", en), ("ru", ru), ("uk", uk)):
            names[language]["iconName." + entry_id] = text
    with open(os.path.join(OUT, "catalog.json"), "w", encoding="utf-8") as f:
        json.dump(catalog, f, indent=2, ensure_ascii=False)
        f.write("\n")
    for language, table in names.items():
        path = os.path.join(HERE, "..", "translations", language, "instanceIcons.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(table, f, indent=4, ensure_ascii=False)
            f.write("\n")


if __name__ == "__main__":
    main()
