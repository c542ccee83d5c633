#!/usr/bin/env python3
"""Builds two small TrueType fonts with known gaps, for the tests of which cells are shaded
and which marks stand on a dotted circle.

make_coverage_fonts.py OUTDIR
"""
import os
import sys

sys.dont_write_bytecode = True  # no byte code left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
import make_test_fonts  # noqa: E402
from testfontparts import block  # noqa: E402


# Present in both fonts. Left out on purpose: U+4E01, U+0300 (a mark), U+1F601, controls.
COVERED = (
    list(range(0x41, 0x5B)) + list(range(0x61, 0x7B))
    + [0x20, 0x4E00, 0x1F600, 0xE000,
       0x0301,  # COMBINING ACUTE ACCENT, Mn
       0x20DD,  # COMBINING ENCLOSING CIRCLE, Me
       0x0903]  # DEVANAGARI SIGN VISARGA, Mc
)
DOTTED_CIRCLE = 0x25CC
# Only the font without the circle maps a tab and a no-break space, so that one font lacks
# them and the other has them in its own character map.
TAB_AND_NO_BREAK_SPACE = [0x09, 0xA0]
MARKS = {0x0301, 0x20DD}


def mark_glyph():
    # A small bar above the base, drawn left of the origin as zero-width marks are.
    return block(-400, 750, -100, 850)


def build(path, family, code_points):
    # Marks are zero-width, their ink left of the origin.
    marks = {cp: (mark_glyph(), (0, -400)) for cp in MARKS}
    make_test_fonts.build(path, family, code_points, lambda cp: 1000 if cp >= 0x2000 else 600,
                          shapes=marks, win_ascent=900)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    build(os.path.join(out, "LettrinoCoverage.ttf"), "Lettrino Coverage",
          sorted(COVERED + [DOTTED_CIRCLE]))
    build(os.path.join(out, "LettrinoCoverageNoCircle.ttf"), "Lettrino Coverage No Circle",
          sorted(COVERED + TAB_AND_NO_BREAK_SPACE))


if __name__ == "__main__":
    main()
