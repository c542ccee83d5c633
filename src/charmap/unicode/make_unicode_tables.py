#!/usr/bin/env python3
"""Turns UnicodeData.txt and Blocks.txt into the C++ tables of lettrino_unicode.

Runs on the build host (also when the program is cross-built) and writes one C++ source
of constant arrays, so nothing is unpacked when the program starts.

Names are stored as sequences of word numbers: the 128 most frequent words take one byte,
the others two. Names of the form PREFIX-<code point in hex> (CJK, Tangut, Khitan, Nushu
and the ranges UnicodeData gives as <..., First>/<..., Last>) and Hangul syllables are
not stored: the program builds them.

Usage: make_unicode_tables.py UnicodeData.txt Blocks.txt output.cpp
"""

import collections
import re
import sys

# The order of QChar::Category, so that a stored number is that enum's value.
CATEGORIES = ["Mn", "Mc", "Me", "Nd", "Nl", "No", "Zs", "Zl", "Zp", "Cc", "Cf", "Cs",
              "Co", "Cn", "Lu", "Ll", "Lt", "Lm", "Lo", "Pc", "Pd", "Ps", "Pe", "Pi",
              "Pf", "Po", "Sm", "Sc", "Sk", "So"]

# What the <..., First>/<..., Last> ranges are named by. A range label not listed here
# stops the build, so a newer UnicodeData.txt cannot lose names unnoticed.
RANGE_NAMES = [
    (re.compile(r"CJK Ideograph( Extension [A-Z])?$"), "CJK UNIFIED IDEOGRAPH-"),
    (re.compile(r"Tangut Ideograph( Supplement)?$"), "TANGUT IDEOGRAPH-"),
    (re.compile(r"Hangul Syllable$"), "hangul"),
    (re.compile(r"(Non )?Private Use High Surrogate$|Low Surrogate$"), None),
    (re.compile(r"(Plane 1[56] )?Private Use$"), None),
]

GROUP = 16  # names per entry of the offset index
KIND_STORED, KIND_HANGUL, KIND_PREFIX = 0, 1, 2


def fail(message):
    sys.exit("make_unicode_tables.py: " + message)


def read_unicode_data(path):
    names = {}        # code point -> stored name
    prefixed = {}     # code point -> prefix of a PREFIX-<hex> name
    hangul = []       # (first, last)
    categories = {}   # code point -> category, single entries
    ranges = []       # (first, last, category)
    pending = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.rstrip("\n").split(";")
            if len(fields) != 15:
                fail("unexpected line in %s: %r" % (path, line))
            cp = int(fields[0], 16)
            name, category = fields[1], fields[2]
            if category not in CATEGORIES:
                fail("unknown category %s at %04X" % (category, cp))
            if name.endswith(", First>"):
                pending = (cp, name[1:-len(", First>")], category)
                continue
            if name.endswith(", Last>"):
                label = name[1:-len(", Last>")]
                if pending is None or pending[1] != label or pending[2] != category:
                    fail("range end without its start at %04X" % cp)
                first = pending[0]
                pending = None
                ranges.append((first, cp, category))
                for pattern, prefix in RANGE_NAMES:
                    if pattern.match(label):
                        break
                else:
                    fail("unknown range <%s> at %04X" % (label, first))
                if prefix == "hangul":
                    hangul.append((first, cp))
                elif prefix is not None:
                    for c in range(first, cp + 1):
                        prefixed[c] = prefix
                continue
            categories[cp] = category
            if name.startswith("<"):
                continue  # <control>: the Name property is empty
            m = re.match(r"(.*-)([0-9A-F]{4,6})$", name)
            if m and m.group(2) == "%04X" % cp:
                prefixed[cp] = m.group(1)
                continue
            if name.split(" ") != [w for w in name.split(" ") if w] or len(name) > 120:
                fail("name %r at %04X does not split into words" % (name, cp))
            names[cp] = name
    return names, prefixed, hangul, categories, ranges


def read_blocks(path):
    blocks = []
    version = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"# Blocks-(\d+\.\d+\.\d+)\.txt", line)
            if m:
                version = m.group(1)
            line = line.split("#")[0].strip()
            if not line:
                continue
            span, name = [s.strip() for s in line.split(";")]
            first, last = [int(x, 16) for x in span.split("..")]
            blocks.append((first, last, name))
    if version is None:
        fail("no version line in " + path)
    blocks.sort()
    return blocks, version


def category_runs(categories, ranges):
    per_cp = bytearray([CATEGORIES.index("Cn")]) * 0x110000
    for first, last, category in ranges:
        per_cp[first:last + 1] = bytes([CATEGORIES.index(category)]) * (last - first + 1)
    for cp, category in categories.items():
        per_cp[cp] = CATEGORIES.index(category)
    runs = []
    for cp in range(0x110000):
        if not runs or runs[-1][1] != per_cp[cp]:
            runs.append((cp, per_cp[cp]))
    return runs


def name_runs(names, prefixed, hangul, prefixes):
    entries = []  # (code point, kind, value)
    for cp in names:
        entries.append((cp, KIND_STORED, 0))
    for cp, prefix in prefixed.items():
        entries.append((cp, KIND_PREFIX, prefixes.index(prefix)))
    for first, last in hangul:
        for cp in range(first, last + 1):
            entries.append((cp, KIND_HANGUL, 0))
    entries.sort()
    runs = []  # [first, last, kind, value]
    stored_index = 0
    for cp, kind, value in entries:
        if kind == KIND_STORED:
            value = stored_index
            stored_index += 1
        if runs and runs[-1][1] == cp - 1 and runs[-1][2] == kind and (
                kind != KIND_PREFIX or runs[-1][3] == value):
            runs[-1][1] = cp
        else:
            runs.append([cp, cp, kind, value])
    return runs


def encode_names(names):
    ordered = [names[cp] for cp in sorted(names)]
    counts = collections.Counter(w for n in ordered for w in n.split(" "))
    words = sorted(counts, key=lambda w: (-counts[w], w))
    if len(words) >= 0x8000:
        fail("too many distinct words for two-byte numbers")
    number = {w: i for i, w in enumerate(words)}
    stream = bytearray()
    group_starts = []
    for i, name in enumerate(ordered):
        if i % GROUP == 0:
            group_starts.append(len(stream))
        record = bytearray()
        for w in name.split(" "):
            n = number[w]
            record += bytes([n]) if n < 0x80 else bytes([0x80 | (n >> 8), n & 0xFF])
        if len(record) > 0xFF:
            fail("name %r too long" % name)
        stream.append(len(record))
        stream += record
    return words, stream, group_starts


def c_string(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def c_array(values, per_line=16):
    values = list(values)
    lines = []
    for i in range(0, len(values), per_line):
        lines.append("    " + ", ".join(str(v) for v in values[i:i + per_line]) + ",")
    return "\n".join(lines)


def main():
    if len(sys.argv) != 4:
        fail("usage: make_unicode_tables.py UnicodeData.txt Blocks.txt output.cpp")
    names, prefixed, hangul, categories, ranges = read_unicode_data(sys.argv[1])
    blocks, version = read_blocks(sys.argv[2])

    prefixes = sorted(set(prefixed.values()))
    runs = name_runs(names, prefixed, hangul, prefixes)
    words, stream, group_starts = encode_names(names)
    cat_runs = category_runs(categories, ranges)

    word_starts = [0]
    for w in words:
        word_starts.append(word_starts[-1] + len(w))
    block_name_starts = [0]
    for _, _, name in blocks:
        block_name_starts.append(block_name_starts[-1] + len(name))

    out = []
    out.append("// Generated by make_unicode_tables.py from UnicodeData.txt and Blocks.txt "
               "(Unicode %s). Do not edit." % version)
    out.append('#include "charmap/unicode/unicodetables.h"\n')
    out.append("namespace lettrino::unicode::tables {\n")
    out.append("extern const char kUnicodeVersion[] = %s;\n" % c_string(version))

    out.append("extern const std::size_t kWordCount = %d;" % len(words))
    out.append("extern const char kWordText[] =")
    text = "".join(words)
    for i in range(0, len(text), 100):
        out.append("    " + c_string(text[i:i + 100]))
    out.append("    ;")
    out.append("extern const std::uint32_t kWordStart[] = {\n%s\n};\n" % c_array(word_starts))

    out.append("extern const std::size_t kStoredNameCount = %d;" % len(names))
    out.append("extern const std::size_t kNameBytesSize = %d;" % len(stream))
    out.append("extern const std::uint8_t kNameBytes[] = {\n%s\n};" % c_array(stream, 24))
    out.append("extern const std::uint32_t kNameGroupStart[] = {\n%s\n};\n"
               % c_array(group_starts))

    out.append("extern const std::size_t kPrefixCount = %d;" % len(prefixes))
    out.append("extern const char *const kPrefixes[] = {\n%s\n};"
               % "\n".join("    %s," % c_string(p) for p in prefixes))
    out.append("extern const std::size_t kNameRunCount = %d;" % len(runs))
    out.append("extern const NameRun kNameRuns[] = {")
    for first, last, kind, value in runs:
        out.append("    {0x%X, 0x%X, %d, %d}," % (first, last, kind, value))
    out.append("};\n")

    out.append("extern const std::size_t kCategoryRunCount = %d;" % len(cat_runs))
    out.append("extern const std::uint32_t kCategoryRuns[] = {\n%s\n};\n"
               % c_array(("0x%X" % ((cp << 5) | cat) for cp, cat in cat_runs), 10))

    out.append("extern const std::size_t kBlockCount = %d;" % len(blocks))
    out.append("extern const Block kBlocks[] = {")
    for i, (first, last, _) in enumerate(blocks):
        out.append("    {0x%X, 0x%X, %d, %d}," % (first, last, block_name_starts[i],
                                                 block_name_starts[i + 1]))
    out.append("};")
    out.append("extern const char kBlockNames[] =")
    for _, _, name in blocks:
        out.append("    " + c_string(name))
    out.append("    ;\n")
    out.append("} // namespace lettrino::unicode::tables")

    with open(sys.argv[3], "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
