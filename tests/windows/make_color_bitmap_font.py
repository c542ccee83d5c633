#!/usr/bin/env python3
"""Builds a small colour-bitmap font as colour emoji fonts are made: no outlines, one strike
of PNG glyphs (CBDT/CBLC) at 109 pixels per em, for the tests of what the program shows
and measures for such a font on Windows.

make_color_bitmap_font.py OUTFILE
"""
import io
import os
import struct
import sys
import zlib

from fontTools.fontBuilder import FontBuilder
from fontTools.ttLib import TTFont

sys.dont_write_bytecode = True  # no byte code left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from testfontparts import empty_glyph, finish, glyph_name  # noqa: E402

UPM = 2048
PPEM = 109
# The glyphs' images, in pixels, and their advance.
WIDTH, HEIGHT, ADVANCE = 136, 128, 136
ASCENT_PIXELS = 101
FAMILY = "Lettrino Color Bitmap"
CODE_POINTS = [0x20, 0x41, 0x2600, 0x1F600]


def png(width, height, rgba):
    """A PNG of one colour."""
    row = b"\0" + bytes(rgba) * width
    raw = zlib.compress(row * height, 9)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", raw) + chunk(b"IEND", b""))


def line_metrics(direction):
    values = dict(ascender=ASCENT_PIXELS, descender=ASCENT_PIXELS - HEIGHT, widthMax=WIDTH,
                  caretSlopeNumerator=0, caretSlopeDenominator=0, caretOffset=0,
                  minOriginSB=0, minAdvanceSB=0, maxBeforeBL=0, minAfterBL=0, pad1=0, pad2=0)
    fields = "".join('<%s value="%d"/>' % item for item in values.items())
    return '<sbitLineMetrics direction="%s">%s</sbitLineMetrics>' % (direction, fields)


def main():
    path = sys.argv[1]
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    names = [".notdef"] + [glyph_name(cp) for cp in CODE_POINTS]
    fb = FontBuilder(UPM, isTTF=True)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap({cp: name for cp, name in zip(CODE_POINTS, names[1:])})
    fb.setupGlyf({name: empty_glyph() for name in names})
    advance = ADVANCE * UPM // PPEM
    fb.setupHorizontalMetrics({name: (advance, 0) for name in names})
    ascent = ASCENT_PIXELS * UPM // PPEM
    buffer = io.BytesIO()
    finish(fb, buffer, FAMILY, ascent=ascent, descent=(HEIGHT - ASCENT_PIXELS) * UPM // PPEM)

    glyphs = names[1:]
    colours = [(0, 0, 0, 0), (200, 30, 30, 255), (250, 190, 0, 255), (250, 200, 60, 255)]
    bitmaps = "".join(
        '<cbdt_bitmap_format_17 name="%s"><SmallGlyphMetrics>'
        '<height value="%d"/><width value="%d"/><BearingX value="0"/>'
        '<BearingY value="%d"/><Advance value="%d"/></SmallGlyphMetrics>'
        '<rawimagedata>%s</rawimagedata></cbdt_bitmap_format_17>'
        % (name, HEIGHT, WIDTH, ASCENT_PIXELS, ADVANCE, png(WIDTH, HEIGHT, colour).hex())
        for name, colour in zip(glyphs, colours))
    locations = "".join('<glyphLoc name="%s"/>' % name for name in glyphs)
    ttx = (
        '<?xml version="1.0" encoding="UTF-8"?><ttFont sfntVersion="\\x00\\x01\\x00\\x00">'
        '<CBDT><header version="3.0"/><strikedata index="0">%s</strikedata></CBDT>'
        '<CBLC><header version="3.0"/><strike index="0"><bitmapSizeTable>%s%s'
        '<colorRef value="0"/><startGlyphIndex value="1"/><endGlyphIndex value="%d"/>'
        '<ppemX value="%d"/><ppemY value="%d"/><bitDepth value="32"/><flags value="1"/>'
        '</bitmapSizeTable><eblc_index_sub_table_1 imageFormat="17" firstGlyphIndex="1" '
        'lastGlyphIndex="%d">%s</eblc_index_sub_table_1></strike></CBLC></ttFont>'
        % (bitmaps, line_metrics("hori"), line_metrics("vert"), len(glyphs), PPEM, PPEM,
           len(glyphs), locations))
    buffer.seek(0)
    font = TTFont(buffer)
    font.importXML(io.StringIO(ttx))
    # No outlines at all, as in a colour emoji font: the glyphs are the bitmaps only.
    del font["glyf"]
    del font["loca"]
    font["maxp"].tableVersion = 0x00005000
    font.save(path)


if __name__ == "__main__":
    main()
