#!/usr/bin/env python3
"""Builds the fonts whose files the font-file tests change while the program shows them.

make_volatile_fonts.py OUTDIR

"Lettrino Volatile 1" to "Lettrino Volatile 8", one for each change, as breaking a file
breaks its face for the rest of the run: Latin, Greek and Cyrillic letters as boxes, so
that a file is large enough (about 40 KiB) to be cut to 4 KiB and to half. No Chinese: the
window's own Chinese text would fall back on them (see test_fontfilechanged.cpp).
"""
import os
import sys

sys.dont_write_bytecode = True  # no byte code left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import make_test_fonts  # noqa: E402

COUNT = 8


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    code_points = list(range(0x20, 0x7F)) + list(range(0xA0, 0x250)) + list(range(0x370, 0x500))
    for n in range(1, COUNT + 1):
        make_test_fonts.build(os.path.join(out, "LettrinoVolatile%d.ttf" % n),
                              "Lettrino Volatile %d" % n, code_points,
                              lambda cp: 500 + 10 * n)


if __name__ == "__main__":
    main()
