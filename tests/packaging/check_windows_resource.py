#!/usr/bin/env python3
"""Compiles the program's Windows resource script with windres and reads the result back.

usage: check_windows_resource.py WINDRES RC_FILE ICON_DIR WORK_DIR

The compiled .res must hold the version resource (file version 1.2.0.16, description
"查看字体", language Chinese (Simplified)) and an icon group whose images are the desktop
icons of ICON_DIR, byte for byte. Without windres or the mingw-w64 C preprocessor it
uses, the test is skipped: it says what is missing and exits with 77.
"""

import pathlib
import shutil
import struct
import subprocess
import sys

RT_ICON = 3
RT_GROUP_ICON = 14
RT_VERSION = 16
ZH_CN = 0x0804
UTF16_CODE_PAGE = 1200
VS_FIXEDFILEINFO_SIGNATURE = 0xFEEF04BD
VFT_APP = 1
ICON_SIZES = (16, 32, 48, 256)
SKIP = 77
PREPROCESSOR = "x86_64-w64-mingw32-gcc"

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def read_name(data, pos):
    """A resource type or name: an ordinal after 0xFFFF, or a NUL-terminated UTF-16 string."""
    (first,) = struct.unpack_from("<H", data, pos)
    if first == 0xFFFF:
        (ordinal,) = struct.unpack_from("<H", data, pos + 2)
        return ordinal, pos + 4
    end = pos
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[pos:end].decode("utf-16-le"), end + 2


def align4(n):
    return (n + 3) & ~3


def read_resources(data):
    """The entries of a .res file as (type, name, language, payload)."""
    resources = []
    pos = 0
    while pos + 8 <= len(data):
        size, header_size = struct.unpack_from("<II", data, pos)
        type_, next_pos = read_name(data, pos + 8)
        name, next_pos = read_name(data, next_pos)
        next_pos = align4(next_pos)
        _, _, language = struct.unpack_from("<IHH", data, next_pos)
        payload = data[pos + header_size : pos + header_size + size]
        # A .res file starts with an empty entry that only marks the format.
        if size or type_ != 0:
            resources.append((type_, name, language, payload))
        pos = align4(pos + header_size + size)
    return resources


def read_block(data, pos):
    """One node of a version resource: (key, value, children, end)."""
    length, value_length, value_type = struct.unpack_from("<HHH", data, pos)
    end = pos + length
    key_end = pos + 6
    while struct.unpack_from("<H", data, key_end)[0] != 0:
        key_end += 2
    key = data[pos + 6 : key_end].decode("utf-16-le")
    value_pos = align4(key_end + 2)
    # A text value's length counts UTF-16 units, a binary value's counts bytes.
    value_bytes = value_length * 2 if value_type == 1 else value_length
    value = data[value_pos : value_pos + value_bytes]
    children = []
    child = align4(value_pos + value_bytes)
    while child < end:
        node = read_block(data, child)
        children.append(node)
        child = align4(node[3])
    return key, value, children, end


def text(value):
    return value.decode("utf-16-le").rstrip("\0")


def check_version(payload):
    key, fixed, children, _ = read_block(payload, 0)
    check(key == "VS_VERSION_INFO", f"the version resource is keyed {key!r}")
    fields = struct.unpack_from("<13I", fixed)
    check(fields[0] == VS_FIXEDFILEINFO_SIGNATURE, "the fixed file info has no signature")
    file_version = (fields[2] >> 16, fields[2] & 0xFFFF, fields[3] >> 16, fields[3] & 0xFFFF)
    check(file_version == (1, 2, 0, 16), f"the file version is {file_version}")
    check(fields[9] == VFT_APP, f"the file type is {fields[9]}, not an application")

    blocks = {child[0]: child for child in children}
    tables = blocks.get("StringFileInfo", (None, None, [], 0))[2]
    check([table[0] for table in tables] == ["080404b0"],
          f"the string tables are {[table[0] for table in tables]}, not Chinese (Simplified)"
          " in UTF-16 alone")
    strings = {entry[0]: text(entry[1]) for table in tables for entry in table[2]}
    check(strings.get("FileDescription") == "查看字体",
          f"the file description reads {strings.get('FileDescription')!r}")
    check(strings.get("FileVersion") == "1.2.0.16",
          f"the file version text reads {strings.get('FileVersion')!r}")
    check(strings.get("ProductName") == "Lettrino",
          f"the product name reads {strings.get('ProductName')!r}")

    variables = {var[0]: var[1] for var in blocks.get("VarFileInfo", (None, None, [], 0))[2]}
    translation = variables.get("Translation", b"")
    check(translation == struct.pack("<HH", ZH_CN, UTF16_CODE_PAGE),
          f"the translation is {translation.hex()}, not 0x0804 with code page 1200")


def check_icons(resources, icon_dir):
    groups = [r for r in resources if r[0] == RT_GROUP_ICON]
    if not check(len(groups) == 1, f"{len(groups)} icon groups instead of one"):
        return
    payload = groups[0][3]
    _, kind, count = struct.unpack_from("<HHH", payload, 0)
    check(kind == 1, "the icon group is not of icons")
    images = {r[1]: r[3] for r in resources if r[0] == RT_ICON}
    sizes = []
    for index in range(count):
        width, _, _, _, _, _, _, icon_id = struct.unpack_from("<BBBBHHIH", payload,
                                                              6 + 14 * index)
        size = width or 256
        sizes.append(size)
        expected = (icon_dir / f"lettrino-{size}.png").read_bytes() if size in ICON_SIZES \
            else None
        check(images.get(icon_id) == expected,
              f"the {size} x {size} icon is not the desktop icon lettrino-{size}.png")
    check(sorted(sizes) == list(ICON_SIZES), f"the icon sizes are {sorted(sizes)}")


def main():
    windres, rc_file, icon_dir, work_dir = sys.argv[1:5]
    missing = [tool for tool in (windres, PREPROCESSOR) if not shutil.which(tool)]
    if missing:
        print(f"SKIP: {', '.join(missing)} not found; the Windows resource is not compiled."
              " scripts/packages/packaging.txt lists binutils-mingw-w64-x86-64 and"
              " gcc-mingw-w64-x86-64, which provide them.")
        return SKIP
    work = pathlib.Path(work_dir)
    work.mkdir(parents=True, exist_ok=True)
    res = work / "lettrino.res"
    subprocess.run([windres, "--input", rc_file, "--output-format", "res", "--output", str(res)],
                   check=True)
    resources = read_resources(res.read_bytes())

    versions = [r for r in resources if r[0] == RT_VERSION]
    if check(len(versions) == 1, f"{len(versions)} version resources instead of one"):
        check(versions[0][2] == ZH_CN,
              f"the version resource's language is {versions[0][2]:#06x}, not 0x0804")
        check_version(versions[0][3])
    check_icons(resources, pathlib.Path(icon_dir))

    for message in failures:
        print(f"FAIL: {message}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
