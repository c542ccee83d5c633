#!/usr/bin/env python3
"""Builds the fonts the end-to-end print tests print beyond the shared test fonts.

make_print_fonts.py OUTDIR

- "Lettrino Test Kai": ASCII and the Han characters of the program's Chinese sample
  sentence (SENTENCE, as in src/printing/scriptsample.cpp), each a box of its own.
- "Lettrino Test Colour": colour bitmaps only (CBDT and CBLC, no outlines), as colour emoji
  fonts are: ASCII and U+2600..U+2605, each a red square in a PNG of one 32 ppem strike.
- "Lettrino Test Bitmap": a BDF bitmap font, 16 pixels, ASCII and Cyrillic А..Я as solid
  boxes.
"""
import os
import struct
import sys
import zlib

from fontTools.fontBuilder import FontBuilder

sys.dont_write_bytecode = True  # no byte code left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from testfontparts import box_glyph, finish, glyph_name  # noqa: E402

SENTENCE = "清晨阳光照进小村庄，孩子们背起书包跑过田野，老人坐在门口笑说今年收成真好。"


def build_kai(path):
    code_points = sorted(set(range(0x20, 0x7F)) | {ord(c) for c in SENTENCE})
    names = [".notdef"] + [glyph_name(cp) for cp in code_points]
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({cp: name for cp, name in zip(code_points, names[1:])})
    glyphs = {".notdef": box_glyph(500)}
    metrics = {".notdef": (500, 50)}
    for cp, name in zip(code_points, names[1:]):
        width = 1000 if cp > 0x7F else 500
        glyphs[name] = box_glyph(width if cp != 0x20 else 0)
        metrics[name] = (width, width // 10)
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics(metrics)
    finish(fb, path, "Lettrino Test Kai")


def png(width, height, rgba):
    """A PNG of one colour."""
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    row = b"\x00" + bytes(rgba) * width
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(row * height))
            + chunk(b"IEND", b""))


def build_colour(path):
    from fontTools.ttLib import newTable
    from fontTools.ttLib.tables.BitmapGlyphMetrics import SmallGlyphMetrics
    from fontTools.ttLib.tables.C_B_D_T_ import cbdt_bitmap_format_17
    from fontTools.ttLib.tables.E_B_L_C_ import SbitLineMetrics, Strike, eblc_index_sub_table_1

    ppem = 32
    code_points = list(range(0x20, 0x7F)) + list(range(0x2600, 0x2606))
    names = [".notdef"] + [glyph_name(cp) for cp in code_points]
    fb = FontBuilder(ppem * 32, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({cp: name for cp, name in zip(code_points, names[1:])})
    fb.setupGlyf({name: box_glyph(0) for name in names})
    upm_per_pixel = 32
    fb.setupHorizontalMetrics({name: (ppem * upm_per_pixel, 0) for name in names})

    glyphs = {}
    for name in names[1:]:
        if name == glyph_name(0x20):
            continue
        glyph = cbdt_bitmap_format_17(None, None)
        metrics = SmallGlyphMetrics()
        metrics.height = 26
        metrics.width = 26
        metrics.BearingX = 3
        metrics.BearingY = 26
        metrics.Advance = ppem
        glyph.metrics = metrics
        glyph.imageData = png(26, 26, (220, 30, 30, 255))
        glyphs[name] = glyph
    cbdt = newTable("CBDT")
    cbdt.version = 3.0
    cbdt.strikeData = [glyphs]

    line = SbitLineMetrics()
    for field, value in (("ascender", 26), ("descender", -6), ("widthMax", ppem),
                         ("caretSlopeNumerator", 0), ("caretSlopeDenominator", 0),
                         ("caretOffset", 0), ("minOriginSB", 0), ("minAdvanceSB", 0),
                         ("maxBeforeBL", 0), ("minAfterBL", 0), ("pad1", 0), ("pad2", 0)):
        setattr(line, field, value)
    strike = Strike()
    size = strike.bitmapSizeTable
    size.hori = line
    size.vert = line
    size.colorRef = 0
    ids = [names.index(name) for name in glyphs]
    size.startGlyphIndex = min(ids)
    size.endGlyphIndex = max(ids)
    size.ppemX = ppem
    size.ppemY = ppem
    size.bitDepth = 32
    size.flags = 1
    # One index subtable wants consecutive glyphs: the space, without a bitmap, is last
    # but one of ASCII and breaks no run, as it comes first.
    runs = []
    for name in glyphs:
        gid = names.index(name)
        if runs and runs[-1][-1] + 1 == gid:
            runs[-1].append(gid)
        else:
            runs.append([gid])
    for run in runs:
        sub = eblc_index_sub_table_1(None, None)
        sub.indexFormat = 1
        sub.imageFormat = 17
        sub.names = [names[gid] for gid in run]
        sub.firstGlyphIndex = run[0]
        sub.lastGlyphIndex = run[-1]
        strike.indexSubTables.append(sub)
    cblc = newTable("CBLC")
    cblc.version = 3.0
    cblc.strikes = [strike]
    fb.font["CBDT"] = cbdt
    fb.font["CBLC"] = cblc
    # No outlines at all, as a colour emoji font has.
    del fb.font["glyf"]
    del fb.font["loca"]
    finish(fb, path, "Lettrino Test Colour", ascent=26 * upm_per_pixel,
           descent=6 * upm_per_pixel)


def build_bdf(path):
    chars = [cp for cp in range(0x20, 0x7F)] + list(range(0x410, 0x430))
    lines = ["STARTFONT 2.1",
             "FONT -lettrino-Lettrino Test Bitmap-medium-r-normal--16-160-72-72-c-80-iso10646-1",
             "SIZE 16 72 72",
             "FONTBOUNDINGBOX 8 16 0 -4",
             "STARTPROPERTIES 4",
             'FAMILY_NAME "Lettrino Test Bitmap"',
             "FONT_ASCENT 12",
             "FONT_DESCENT 4",
             "DEFAULT_CHAR 32",
             "ENDPROPERTIES",
             "CHARS %d" % len(chars)]
    for cp in chars:
        rows = ["00"] * 16 if cp == 0x20 else ["00"] * 2 + ["7E"] * 10 + ["00"] * 4
        lines += ["STARTCHAR U+%04X" % cp, "ENCODING %d" % cp, "SWIDTH 500 0",
                  "DWIDTH 8 0", "BBX 8 16 0 -4", "BITMAP"] + rows + ["ENDCHAR"]
    lines.append("ENDFONT")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    build_kai(os.path.join(out, "LettrinoTestKai.ttf"))
    build_colour(os.path.join(out, "LettrinoTestColour.ttf"))
    build_bdf(os.path.join(out, "LettrinoTestBitmap.bdf"))


if __name__ == "__main__":
    main()
