#!/usr/bin/env python3
"""Builds the fonts the GDI measurement is checked against: every glyph's outline fills its
advance, so the widest advance and the widest outline agree (GDI reports the one, Wine the
other, as the maximum character width).

make_gdi_probe_fonts.py OUTDIR
"""
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

UPM = 1000


def box(width):
    pen = TTGlyphPen(None)
    pen.moveTo((0, 0))
    pen.lineTo((0, 700))
    pen.lineTo((width, 700))
    pen.lineTo((width, 0))
    pen.closePath()
    return pen.glyph()


def build(path, family, widths):
    names = [".notdef"] + ["uni%04X" % cp for cp in widths]
    fb = FontBuilder(UPM, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({cp: name for cp, name in zip(widths, names[1:])})
    fb.setupGlyf({".notdef": box(500), **{n: box(widths[cp]) for cp, n in zip(widths, names[1:])}})
    fb.setupHorizontalMetrics({".notdef": (500, 0), **{n: (widths[cp], 0)
                                                      for cp, n in zip(widths, names[1:])}})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": family, "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    fb.save(path)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    ascii_widths = {cp: 500 for cp in range(0x20, 0x7F)}
    # "M" two ems wide: the widest character.
    build(os.path.join(out, "LettrinoGdiProbe.ttf"), "Lettrino GDI Probe",
          {**ascii_widths, ord("M"): 2000})
    # A Chinese name, and a Han character one and a half ems wide.
    build(os.path.join(out, "LettrinoGdiProbeHan.ttf"), "测试宽体",
          {**ascii_widths, 0x5BBD: 1500})


if __name__ == "__main__":
    main()
