#!/usr/bin/env python3
"""Builds a font whose glyphs are enormous for its em.

make_huge_font.py print|screen|diamond|triangle OUTFILE

16 units to the em, ascent 12 and descent 4, so its lines are ordinary. Its large glyphs reach
32,767 units (2,048 em) from their origin, with an advance of 65,535 units, as large as the
font format allows; the space is an enormous advance without ink.
- print, "Lettrino Test Huge": every printable ASCII character is a large solid block, so a
  sample line's first character alone is wider than any page. The missing-glyph form, which a
  sample never shows, is an ordinary square: the horizontal header's least right side bearing
  would not fit its 16-bit field otherwise.
- screen, "Lettrino Hostile Huge": letters, digits and the missing-glyph form are large
  blocks, so most cells of a page are; the full stop is an ordinary square inside the em, to
  show that ordinary glyphs of such a font are drawn as usual.
- diamond, "Lettrino Hostile Diamond", and triangle, "Lettrino Hostile Triangle": the
  characters of screen, the large ones as a diamond of +-32,767 units round the origin, or as
  a triangle whose edge at 45 degrees ends in the middle of the advance, on the baseline,
  where a cell centres the glyph. Slanted edges cannot be cut to the visible part as cheaply
  as a block's.
"""
import os
import string
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

sys.dont_write_bytecode = True  # no byte code left in the source tree
from testfontparts import block, empty_glyph, finish, glyph_name  # noqa: E402

HUGE = 32767
HUGE_ADVANCE = 65535
SMALL = block(4, 0, 8, 4)


def polygon(points):
    pen = TTGlyphPen(None)
    pen.moveTo(points[0])
    for point in points[1:]:
        pen.lineTo(point)
    pen.closePath()
    return pen.glyph()


# Each shape with its least x, the left side bearing. Clockwise, as TrueType outlines run;
# the triangle's long edge has two points on it, as a step from one point to the next must
# fit 16 bits.
SHAPES = {
    "block": (lambda: block(0, 0, HUGE, HUGE), 0),
    "diamond": (lambda: polygon([(-HUGE, 0), (0, HUGE), (HUGE, 0), (0, -HUGE)]), -HUGE),
    "triangle": (lambda: polygon([(0, -HUGE), (10922, -10923), (21845, 10923), (HUGE, HUGE),
                                  (HUGE, 0)]), 0),
}

SCREEN = string.ascii_letters + string.digits

VARIANTS = {
    # family, characters drawn large, characters drawn small, large missing-glyph form, shape
    "print": ("Lettrino Test Huge", [chr(cp) for cp in range(0x21, 0x7F)], "", False, "block"),
    "screen": ("Lettrino Hostile Huge", SCREEN, ".", True, "block"),
    "diamond": ("Lettrino Hostile Diamond", SCREEN, ".", True, "diamond"),
    "triangle": ("Lettrino Hostile Triangle", SCREEN, ".", True, "triangle"),
}


def main():
    family, large, small, large_notdef, shape = VARIANTS[sys.argv[1]]
    path = sys.argv[2]
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    chars = sorted(set(large) | set(small))
    names = {c: glyph_name(ord(c)) for c in chars}
    fb = FontBuilder(16, isTTF=True)
    fb.setupGlyphOrder([".notdef", "space"] + [names[c] for c in chars])
    cmap = {0x20: "space"}
    cmap.update({ord(c): names[c] for c in chars})
    fb.setupCharacterMap(cmap)
    outline, bearing = SHAPES[shape]
    glyphs = {".notdef": outline() if large_notdef else SMALL, "space": empty_glyph()}
    glyphs.update({names[c]: outline() if c in large else SMALL for c in chars})
    fb.setupGlyf(glyphs)
    metrics = {names[c]: (HUGE_ADVANCE, bearing) if c in large else (12, 4) for c in chars}
    metrics["space"] = (HUGE_ADVANCE, 0)
    metrics[".notdef"] = (HUGE_ADVANCE, bearing) if large_notdef else (12, 4)
    fb.setupHorizontalMetrics(metrics)
    # The average advance would not fit its 16-bit field.
    finish(fb, path, family, ascent=12, descent=4, xAvgCharWidth=HUGE, sTypoLineGap=0)


if __name__ == "__main__":
    main()
