#!/usr/bin/env python3
"""Builds the fonts the GDI measurement is checked against: every glyph's outline fills its
advance, so the widest advance and the widest outline agree (GDI reports the one, Wine the
other, as the maximum character width).

make_gdi_probe_fonts.py OUTDIR
"""
import os
import sys

sys.dont_write_bytecode = True  # no byte code left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from make_test_fonts import build as build_boxes  # noqa: E402
from testfontparts import block  # noqa: E402


def build(path, family, widths):
    # Outlines from edge to edge of the advance, without side bearings.
    shapes = {cp: (block(0, 0, width, 700), (width, 0)) for cp, width in widths.items()}
    build_boxes(path, family, list(widths), widths.get, shapes=shapes)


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
