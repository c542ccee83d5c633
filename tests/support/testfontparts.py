"""Glyph shapes and the common tables of the fonts the tests and benchmarks build with
fontTools; each generator sets the glyphs, this module the rest."""
from fontTools.pens.ttGlyphPen import TTGlyphPen


def block(left, bottom, right, top):
    pen = TTGlyphPen(None)
    pen.moveTo((left, bottom))
    pen.lineTo((left, top))
    pen.lineTo((right, top))
    pen.lineTo((right, bottom))
    pen.closePath()
    return pen.glyph()


def empty_glyph():
    return TTGlyphPen(None).glyph()


def box_glyph(width):
    """A box 700 units tall inside an advance of width, or no ink for width 0."""
    if width <= 0:
        return empty_glyph()
    inset = max(1, width // 10)
    return block(inset, 0, width - inset, 700)


def glyph_name(cp):
    return "uni%04X" % cp if cp < 0x10000 else "u%05X" % cp


def finish(fb, path, family, style="Regular", ascent=800, descent=200, win_ascent=None,
           **os2):
    """Writes the horizontal header, names, OS/2 and post tables, then the file. ascent and
    descent are positive distances from the baseline; os2 takes further OS/2 fields."""
    fb.setupHorizontalHeader(ascent=ascent, descent=-descent)
    names = {"familyName": family, "styleName": style}
    if family.isascii():
        # A PDF names an embedded font by this; tests read it back with pdffonts.
        names["psName"] = family.replace(" ", "") + "-" + style
    fb.setupNameTable(names)
    fb.setupOS2(sTypoAscender=ascent, sTypoDescender=-descent,
                usWinAscent=win_ascent if win_ascent is not None else ascent,
                usWinDescent=descent, **os2)
    fb.setupPost()
    fb.save(path)
