#!/usr/bin/env python3
"""Builds a font with glyphs on two pages far apart and on no other.

make_far_pages_font.py OUTFILE

"Lettrino Far Pages": U+0416 and U+041E (page U+400) and U+1F340 (page U+1F300). No space,
so that page 0 stays empty too.
"""
import os
import sys

sys.dont_write_bytecode = True  # no byte code left in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import make_test_fonts  # noqa: E402


def main():
    make_test_fonts.build(sys.argv[1], "Lettrino Far Pages", [0x0416, 0x041E, 0x1F340],
                          lambda cp: 600)


if __name__ == "__main__":
    main()
