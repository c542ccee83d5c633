#!/usr/bin/env python3
"""Builds a font collection of three faces, two of one family, for the tests of matches
within one font file.

make_font_collection.py OUTFILE
"""
import os
import sys

sys.dont_write_bytecode = True  # no byte code left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from fontTools.ttLib import TTFont  # noqa: E402
from fontTools.ttLib.ttCollection import TTCollection  # noqa: E402
from make_test_fonts import build  # noqa: E402


def main():
    out = sys.argv[1]
    os.makedirs(os.path.dirname(out), exist_ok=True)
    ascii_range = list(range(0x20, 0x7F))
    faces = []
    for name, family, style, weight in (("regular", "Lettrino Test Pair", "Regular", 400),
                                        ("bold", "Lettrino Test Pair", "Bold", 700),
                                        ("other", "Lettrino Test Pair Other", "Regular", 400)):
        path = out + "." + name + ".ttf"
        build(path, family, ascii_range, lambda cp: 600, style=style, usWeightClass=weight)
        faces.append(path)
    collection = TTCollection()
    collection.fonts = [TTFont(path) for path in faces]
    collection.save(out)
    for path in faces:
        os.remove(path)


if __name__ == "__main__":
    main()
