#!/usr/bin/env python3
"""Builds the small TrueType fonts the tests use, with known names and advance widths.

make_test_fonts.py OUTDIR
"""
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

UPM = 1000


def box_glyph(width):
    pen = TTGlyphPen(None)
    if width > 0:
        inset = max(1, width // 10)
        pen.moveTo((inset, 0))
        pen.lineTo((inset, 700))
        pen.lineTo((width - inset, 700))
        pen.lineTo((width - inset, 0))
        pen.closePath()
    return pen.glyph()


def build(path, family, code_points, width_of, style="Regular"):
    names = [".notdef"] + ["uni%04X" % cp if cp < 0x10000 else "u%05X" % cp for cp in code_points]
    fb = FontBuilder(UPM, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({cp: name for cp, name in zip(code_points, names[1:])})
    glyphs = {".notdef": box_glyph(500)}
    metrics = {".notdef": (500, 50)}
    for cp, name in zip(code_points, names[1:]):
        w = width_of(cp)
        glyphs[name] = box_glyph(w if cp != 0x20 else 0)
        metrics[name] = (w, max(1, w // 10))
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    names = {"familyName": family, "styleName": style}
    if family.isascii():
        # A PDF names an embedded font by this; tests read it back with pdffonts.
        names["psName"] = family.replace(" ", "") + "-" + style
    fb.setupNameTable(names)
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    fb.save(path)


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
