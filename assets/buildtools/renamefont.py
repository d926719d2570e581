#!/usr/bin/env python3
"""Writes a copy of a font under another family name.

The pixel font the interface asks for by family has no package here, so a free
monospace face stands in; renaming it lets the family resolve (the face's
licence asks modified copies to carry a name of their own anyway).

With --face and --names it writes the few glyphs that the language list's
native names need beyond the interface font, taken from one face of a font
collection: those names then draw without mapping a whole CJK collection."""
import argparse
import json

from fontTools import subset
from fontTools.ttLib import TTFont

# From the CJK radicals up: kana, Han and Hangul, which the interface font lacks.
FIRST_WIDE = 0x2E80


def collection_face(path, family):
    """The collection member named `family`, else the first."""
    number = 0
    try:
        from fontTools.ttLib import TTCollection
        faces = TTCollection(path, lazy=True).fonts
        for index, face in enumerate(faces):
            if face["name"].getDebugName(1) == family:
                number = index
                break
    except Exception:  # not a collection
        return TTFont(path)
    return TTFont(path, fontNumber=number)


def wide_characters(languages):
    with open(languages, encoding="utf-8") as handle:
        rows = json.load(handle)
    text = "".join(str(row.get("label", "")) for row in rows if isinstance(row, dict))
    return sorted({ord(c) for c in text if ord(c) >= FIRST_WIDE})


def rename(font, family):
    names = font["name"]
    # Only the copyright and licence records stay beside the new names.
    names.names = [record for record in names.names if record.nameID in (0, 13, 14)]
    for name_id, text in ((1, family), (2, "Regular"), (3, family + " Regular"), (4, family),
                          (6, family.replace(" ", ""))):
        names.setName(text, name_id, 3, 1, 0x409)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("source")
    parser.add_argument("target")
    parser.add_argument("family")
    parser.add_argument("--face", help="the member of a collection to take")
    parser.add_argument("--names", help="a languages.json whose wide characters are kept")
    options = parser.parse_args()

    if options.names:
        font = collection_face(options.source, options.face or "")
        subsetter = subset.Subsetter(subset.Options(hinting=False, name_IDs=["*"],
                                                    notdef_outline=True, drop_tables=["vhea", "vmtx", "VORG", "BASE"]))
        subsetter.populate(unicodes=wide_characters(options.names))
        subsetter.subset(font)
        rename(font, options.family)
    else:
        font = TTFont(options.source)
        for record in font["name"].names:
            if record.nameID in (1, 4, 16):
                record.string = options.family
            elif record.nameID == 6:
                record.string = options.family.replace(" ", "")
            elif record.nameID == 3:
                record.string = options.family + " Regular"
    font.save(options.target)


if __name__ == "__main__":
    main()
