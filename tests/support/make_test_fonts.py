#!/usr/bin/env python3
"""Builds the small TrueType fonts the tests use, with known names and advance widths.

make_test_fonts.py OUTDIR
"""
import os
import sys

from fontTools.fontBuilder import FontBuilder

sys.dont_write_bytecode = True  # no byte code left in the source tree
from testfontparts import box_glyph, finish, glyph_name  # noqa: E402

UPM = 1000


def build(path, family, code_points, width_of, style="Regular", shapes=None, **tables):
    """Boxes as wide as width_of gives; shapes maps a code point to a glyph and its
    metrics of its own. tables go to finish()."""
    shapes = shapes or {}
    names = [".notdef"] + [glyph_name(cp) for cp in code_points]
    fb = FontBuilder(UPM, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({cp: name for cp, name in zip(code_points, names[1:])})
    glyphs = {".notdef": box_glyph(500)}
    metrics = {".notdef": (500, 50)}
    for cp, name in zip(code_points, names[1:]):
        if cp in shapes:
            glyphs[name], metrics[name] = shapes[cp]
            continue
        w = width_of(cp)
        glyphs[name] = box_glyph(w if cp != 0x20 else 0)
        metrics[name] = (w, max(1, w // 10))
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics(metrics)
    finish(fb, path, family, style, **tables)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    ascii_range = list(range(0x20, 0x7F))
    # Every printable ASCII character 500 units wide, "W" 1000: a known widest glyph.
    build(os.path.join(out, "LettrinoTestSans.ttf"), "Lettrino Test Sans", ascii_range,
          lambda cp: 1000 if cp == ord("W") else 500)
    # Glyphs far wider than a line: a sample sheet needs more than five lines.
    build(os.path.join(out, "LettrinoTestWide.ttf"), "Lettrino Test Wide", ascii_range,
          lambda cp: 3000)
    # No ASCII glyphs at all, only a few symbols and one supplementary character.
    build(os.path.join(out, "LettrinoTestSymbol.ttf"), "Lettrino Test Symbol",
          [0x2600, 0x2601, 0x2602, 0x1F600], lambda cp: 800)
    # Names that show the list's collation: case-insensitive, Chinese by reading.
    build(os.path.join(out, "LettrinoTestLower.ttf"), "lettrino test lower", ascii_range,
          lambda cp: 600)
    build(os.path.join(out, "LettrinoTestHan.ttf"), "测试黑体", ascii_range + [0x6D4B, 0x8BD5],
          lambda cp: 1000 if cp > 0x7F else 550)
    # Reads "a" in pinyin, so it sorts before 测试黑体 though its code point is higher.
    build(os.path.join(out, "LettrinoTestHanA.ttf"), "阿黑体", ascii_range + [0x963F],
          lambda cp: 1000 if cp > 0x7F else 550)


if __name__ == "__main__":
    main()
