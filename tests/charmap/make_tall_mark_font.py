#!/usr/bin/env python3
"""Builds a font whose two combining marks reach far beyond its line.

make_tall_mark_font.py OUTFILE

"Lettrino Tall Mark": ascent 800, descent 200 units of 1000. U+0301 is a solid block from
900 to 1300, wholly above the ascent; U+0316 one from -700 to -450, wholly below the
descent. The missing-glyph form is empty, so those two are the only ink on their page.
"""
import os
import sys

from fontTools.fontBuilder import FontBuilder

sys.dont_write_bytecode = True  # no byte code left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from testfontparts import block, empty_glyph, finish  # noqa: E402


def main():
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder([".notdef", "acutecomb", "gravebelowcomb"])
    fb.setupCharacterMap({0x0301: "acutecomb", 0x0316: "gravebelowcomb"})
    fb.setupGlyf({
        ".notdef": empty_glyph(),
        "acutecomb": block(50, 900, 350, 1300),
        "gravebelowcomb": block(50, -700, 350, -450),
    })
    fb.setupHorizontalMetrics({".notdef": (500, 0), "acutecomb": (0, 50),
                               "gravebelowcomb": (0, 50)})
    finish(fb, sys.argv[1], "Lettrino Tall Mark")


if __name__ == "__main__":
    main()
