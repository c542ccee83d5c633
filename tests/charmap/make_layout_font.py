#!/usr/bin/env python3
"""Builds an OpenType (CFF) font whose layout tables act on known letters, for the tests
of which glyphs shaping may change when they stand alone. Its outlines are not hinted
to whole pixels, so its advances keep their fractions, as most installed fonts' do.

make_layout_font.py OUTFILE
"""
import sys

from fontTools.feaLib.builder import addOpenTypeFeaturesFromString
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.ttLib.tables import otTables

UPM = 1000

# What each letter meets in the tables below, as the tests expect it.
FEATURES = """
languagesystem DFLT dflt;
languagesystem latn dflt;
languagesystem latn TRK;

markClass acutecomb <anchor 250 700> @TOP;

feature ccmp {
    sub b by b.alt;
    sub k by k k;
} ccmp;

feature smcp {
    sub c by c.alt;
} smcp;

feature liga {
    sub f i by f_i;
} liga;

feature calt {
    sub d' e by d.alt;
} calt;

feature locl {
    script latn;
    language TRK;
    sub g by g.alt;
} locl;

feature rlig {
    sub h by h.alt;
} rlig;

feature ss01 {
    script latn;
    language TRK required;
    sub j by j.alt;
} ss01;

feature kern {
    pos A V -50;
    pos T 30;
} kern;

feature mark {
    pos base A <anchor 250 700> mark @TOP;
} mark;

table GDEF {
    GlyphClassDef [A V T a b c d e f g h i j k], , [acutecomb m], ;
} GDEF;
"""


def box_glyph(ink, advance=500):
    pen = T2CharStringPen(advance, None)
    inset = max(1, ink // 10)
    pen.moveTo((inset, 0))
    pen.lineTo((inset, 700))
    pen.lineTo((ink - inset, 700))
    pen.lineTo((ink - inset, 0))
    pen.closePath()
    return pen.getCharString()


def move_into_extension(gsub, feature_tag):
    """Wraps the lookups of a feature in extension subtables, as large fonts have them."""
    table = gsub.table
    for record in table.FeatureList.FeatureRecord:
        if record.FeatureTag != feature_tag:
            continue
        for index in record.Feature.LookupListIndex:
            lookup = table.LookupList.Lookup[index]
            wrapped = []
            for subtable in lookup.SubTable:
                extension = otTables.ExtensionSubst()
                extension.Format = 1
                extension.ExtensionLookupType = lookup.LookupType
                extension.ExtSubTable = subtable
                wrapped.append(extension)
            lookup.SubTable = wrapped
            lookup.LookupType = 7


def main():
    letters = {ch: ord(ch) for ch in "AVTabcdefghijkm"}
    names = [".notdef"] + list(letters) + ["acutecomb", "b.alt", "c.alt", "d.alt", "g.alt",
                                           "h.alt", "j.alt", "f_i"]
    cmap = dict((cp, name) for name, cp in letters.items())
    cmap[0x0301] = "acutecomb"
    fb = FontBuilder(UPM, isTTF=False)
    fb.setupGlyphOrder(names)
    fb.setupCharacterMap(cmap)
    # Substitutes are narrower than the glyphs they replace, so that a drawing shows them.
    fb.setupCFF("LettrinoLayoutProbe", {"FullName": "Lettrino Layout Probe"},
                {name: box_glyph(300 if "." in name[1:] else 500) for name in names}, {})
    fb.setupHorizontalMetrics({name: (500, 50) for name in names})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": "Lettrino Layout Probe", "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    fb.setupPost()
    addOpenTypeFeaturesFromString(fb.font, FEATURES)
    move_into_extension(fb.font["GSUB"], "rlig")
    fb.save(sys.argv[1])


if __name__ == "__main__":
    main()
