#!/usr/bin/env python3
"""Writes a copy of a TrueType font under another family name.

The pixel font the interface asks for by family has no package here, so a free
monospace face stands in; renaming it lets the family resolve (the face's
licence asks modified copies to carry a name of their own anyway)."""
import sys

from fontTools.ttLib import TTFont

source, target, family = sys.argv[1:4]
font = TTFont(source)
for record in font["name"].names:
    if record.nameID in (1, 4, 16):
        record.string = family
    elif record.nameID == 6:
        record.string = family.replace(" ", "")
    elif record.nameID == 3:
        record.string = family + " Regular"
font.save(target)
