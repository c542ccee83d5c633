#!/usr/bin/env python3
"""Builds the fonts the font-information tests read: known name records in English and
Chinese, a known fsType, OpenType features, a variable axis and a two-face collection.

make_fontinfo_fonts.py OUTDIR
"""
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.feaLib.builder import addOpenTypeFeaturesFromString
from fontTools.ttLib import TTFont
from fontTools.ttLib.ttCollection import TTCollection

sys.dont_write_bytecode = True  # no byte code left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from testfontparts import box_glyph, glyph_name  # noqa: E402

ASCII = list(range(0x20, 0x7F))
HAN = [0x4E2D, 0x6587, 0x5B57]  # 中 文 字
EMOJI = [0x1F600]


def font(family, style, code_points, fs_type, names=None, chinese=None, features=None,
         axes=None):
    glyphs = [".notdef"] + [glyph_name(cp) for cp in code_points]
    fb = FontBuilder(1000, isTTF=True)
    fb.setupGlyphOrder(glyphs)
    fb.setupCharacterMap({cp: glyph_name(cp) for cp in code_points})
    fb.setupGlyf({g: box_glyph(600) for g in glyphs})
    fb.setupHorizontalMetrics({g: (600, 50) for g in glyphs})
    fb.setupHorizontalHeader(ascent=880, descent=-120)
    records = {"familyName": family, "styleName": style,
               "psName": family.replace(" ", "") + "-" + style}
    records.update(names or {})
    fb.setupNameTable(records)
    for language, (zh_family, zh_style) in (chinese or {}).items():
        fb.font["name"].setName(zh_family, 1, 3, 1, language)
        fb.font["name"].setName(zh_style, 2, 3, 1, language)
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=900, usWinDescent=250,
                fsType=fs_type, achVendID="LTRO")
    fb.setupPost()
    if axes:
        fb.setupFvar(axes, [])
        fb.setupGvar({})
    if features:
        addOpenTypeFeaturesFromString(fb.font, features)
    return fb.font


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    info = font(
        "Lettrino Info Sans", "Regular", ASCII + HAN + EMOJI, 0x0104,
        names={"version": "Version 2.500", "designer": "Lettrino Designer",
               "manufacturer": "Lettrino Foundry", "copyright": "Copyright 2026 Lettrino Foundry",
               "licenseDescription": "Licensed under the Lettrino Open Licence",
               "licenseInfoURL": "https://example.invalid/licence",
               "trademark": "Lettrino is a trademark"},
        chinese={0x0804: ("乐字黑体", "常规"), 0x0404: ("樂字黑體", "標準")},
        features="feature liga { sub uni0066 uni0069 by uni0066; } liga;\n"
                 "feature kern { pos uni0041 uni0056 -50; } kern;\n")
    info.save(os.path.join(out, "LettrinoInfoSans.ttf"))

    variable = font("Lettrino Info Variable", "Regular", ASCII, 0x0000,
                    axes=[("wght", 100, 400, 900, "Weight"), ("wdth", 75, 100, 125, "Width")])
    variable.save(os.path.join(out, "LettrinoInfoVariable.ttf"))

    collection = TTCollection()
    collection.fonts = [font("Lettrino Info Pair", "Regular", ASCII, 0x0002),
                        font("Lettrino Info Pair Han", "Regular", ASCII + HAN, 0x0008)]
    path = os.path.join(out, "LettrinoInfoPair.ttc")
    collection.save(path)
    # Reopened once, so that a broken collection fails the build rather than a test.
    TTFont(path, fontNumber=1).close()


if __name__ == "__main__":
    main()
