#!/usr/bin/env python3
"""Builds a font whose glyphs are enormous for its em, for printing it.

make_huge_font.py OUTFILE

"Lettrino Test Huge": 16 units to the em, ascent 12 and descent 4, so its lines are
ordinary. Every printable ASCII character and the missing-glyph form are solid blocks of
32,767 x 32,767 units (2,048 em) with an advance of 65,535 units, as large as the font
format allows; the space is an enormous advance without ink. At 16 points one glyph is
32,767 points square, a sample's first character alone is wider than any page. The
missing-glyph form, which a sample never shows, is an ordinary square inside the em: the
horizontal header's least right side bearing would not fit its 16-bit field otherwise.
"""
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

HUGE = 32767
HUGE_ADVANCE = 65535


def block(left, bottom, right, top):
    pen = TTGlyphPen(None)
    pen.moveTo((left, bottom))
    pen.lineTo((left, top))
    pen.lineTo((right, top))
    pen.lineTo((right, bottom))
    pen.closePath()
    return pen.glyph()


def main():
    code_points = list(range(0x21, 0x7F))
    names = ["uni%04X" % cp for cp in code_points]
    fb = FontBuilder(16, isTTF=True)
    fb.setupGlyphOrder([".notdef", "space"] + names)
    cmap = {0x20: "space"}
    cmap.update(zip(code_points, names))
    fb.setupCharacterMap(cmap)
    glyphs = {".notdef": block(4, 0, 8, 4), "space": TTGlyphPen(None).glyph()}
    glyphs.update({name: block(0, 0, HUGE, HUGE) for name in names})
    fb.setupGlyf(glyphs)
    metrics = {name: (HUGE_ADVANCE, 0) for name in ["space"] + names}
    metrics[".notdef"] = (12, 4)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=12, descent=-4)
    fb.setupNameTable({"familyName": "Lettrino Test Huge", "styleName": "Regular",
                       "psName": "LettrinoTestHuge-Regular"})
    # The average advance would not fit its 16-bit field.
    fb.setupOS2(xAvgCharWidth=HUGE, sTypoAscender=12, sTypoDescender=-4, sTypoLineGap=0,
                usWinAscent=12, usWinDescent=4)
    fb.setupPost()
    fb.save(sys.argv[1])


if __name__ == "__main__":
    main()
