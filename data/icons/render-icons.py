#!/usr/bin/env python3
"""Renders the desktop icon sizes from lettrino.svg and assembles the Windows icon.

Run it after changing the artwork and commit what it writes. The 16 x 16 image is the
windows' own 256-colour icon, so it is taken as it is, not rendered. Needs rsvg-convert
(librsvg2-bin).
"""

import pathlib
import shutil
import struct
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent
RENDERED_SIZES = (32, 48, 256)


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise ValueError("not a PNG file")
    return struct.unpack(">II", data[16:24])


def write_ico(path, images):
    """An ICO whose entries are PNG images, which Windows reads since Vista."""
    header = struct.pack("<HHH", 0, 1, len(images))
    directory = b""
    offset = len(header) + 16 * len(images)
    for data in images:
        width, height = png_size(data)
        # A size of 256 is written as 0 in the one-byte fields.
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32,
                                 len(data), offset)
        offset += len(data)
    path.write_bytes(header + directory + b"".join(images))


def main():
    if not shutil.which("rsvg-convert"):
        sys.exit("render-icons.py: rsvg-convert not found; install librsvg2-bin")
    for size in RENDERED_SIZES:
        subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size),
                        "--output", str(HERE / f"lettrino-{size}.png"),
                        str(HERE / "lettrino.svg")], check=True)
    sizes = (16,) + RENDERED_SIZES
    write_ico(HERE / "lettrino.ico",
              [(HERE / f"lettrino-{size}.png").read_bytes() for size in sizes])


if __name__ == "__main__":
    main()
