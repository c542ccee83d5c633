#!/usr/bin/env python3
"""Builds the TrueType face that stands in for "Arial" in the Wine prefix of the tests: the
printable ASCII characters and the Chinese of the printed page header, with TrueType
outlines, which Wine's PostScript driver passes on as text (the host's faces for "Arial" and
for Chinese have CFF outlines, on which it fails).

make_wine_header_font.py OUT.ttf
"""
import os
import sys

from fontTools.pens.ttGlyphPen import TTGlyphPen

sys.dont_write_bytecode = True  # no byte code left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from make_test_fonts import build  # noqa: E402

HEADER = "字体样张"


def outline(width):
    # A hollow box, so that a character is seen as one in a picture of the page.
    pen = TTGlyphPen(None)
    if width:
        for (x0, y0, x1, y1), clockwise in (((50, 0, width - 50, 700), True),
                                            ((120, 70, width - 120, 630), False)):
            points = [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]
            for i, point in enumerate(points if clockwise else points[::-1]):
                (pen.moveTo if i == 0 else pen.lineTo)(point)
            pen.closePath()
    return pen.glyph()


def main():
    code_points = list(range(0x20, 0x7F)) + [ord(c) for c in HEADER]
    width = {cp: (1000 if cp > 0x7F else 300 if cp == 0x20 else 550) for cp in code_points}
    shapes = {cp: (outline(0 if cp == 0x20 else width[cp]), (width[cp], 50)) for cp in code_points}
    build(sys.argv[1], "Lettrino Wine Header", code_points, width.get, shapes=shapes,
          ascent=880, descent=120, ulCodePageRange1=(1 << 0) | (1 << 18))

if __name__ == "__main__":
    main()
