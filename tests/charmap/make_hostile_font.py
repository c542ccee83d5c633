#!/usr/bin/env python3
"""Builds a font whose glyphs are enormous for its em.

make_hostile_font.py OUTFILE

"Lettrino Hostile Huge": 16 units to the em, ascent 12 and descent 4, so its lines are
ordinary. Every letter, every digit and the missing-glyph form are solid blocks of
32,767 x 32,767 units (2,048 em) with an advance of 65,535 units, as large as the font
format allows; at 16 points one such glyph is 43,690 pixels square. The full stop is an
ordinary square inside the em, and the space is an enormous advance without ink.
"""
import string
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

from make_tall_mark_font import block

HUGE = 32767
HUGE_ADVANCE = 65535


def main():
    huge_chars = string.ascii_letters + string.digits
    huge_names = ["huge%02d" % i for i in range(len(huge_chars))]
    fb = FontBuilder(16, isTTF=True)
    fb.setupGlyphOrder([".notdef", "space", "period"] + huge_names)
    cmap = {ord(" "): "space", ord("."): "period"}
    cmap.update({ord(c): name for c, name in zip(huge_chars, huge_names)})
    fb.setupCharacterMap(cmap)
    glyphs = {
        ".notdef": block(0, 0, HUGE, HUGE),
        "space": TTGlyphPen(None).glyph(),
        "period": block(4, 0, 8, 4),
    }
    glyphs.update({name: block(0, 0, HUGE, HUGE) for name in huge_names})
    fb.setupGlyf(glyphs)
    metrics = {name: (HUGE_ADVANCE, 0) for name in huge_names}
    metrics.update({".notdef": (HUGE_ADVANCE, 0), "space": (HUGE_ADVANCE, 0),
                    "period": (12, 4)})
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=12, descent=-4)
    fb.setupNameTable({"familyName": "Lettrino Hostile Huge", "styleName": "Regular"})
    # The average advance would not fit its 16-bit field.
    fb.setupOS2(xAvgCharWidth=HUGE, sTypoAscender=12, sTypoDescender=-4, sTypoLineGap=0,
                usWinAscent=12, usWinDescent=4)
    fb.setupPost()
    fb.save(sys.argv[1])


if __name__ == "__main__":
    main()
