#!/usr/bin/env python3
"""Turns the Unihan database, CJKRadicals.txt and EquivalentUnifiedIdeograph.txt into the
C++ tables of the Hanzi details and look-ups, and adds the GB 18030 code of every code
point (from Python's own codec, so the program needs no converter of its own at run time).

One record of fixed size per ideograph, in runs of consecutive code points, and a byte
stream for the parts of varying length (readings, definition, variants). Mandarin
readings are stored as syllable numbers: syllable * 5 + tone - 1, tone 5 the neutral one.

Usage: make_unihan_tables.py unicode-data-folder output.cpp
"""

import bz2
import os
import re
import sys
import unicodedata

TONE_MARKS = {"\u0304": 1, "\u0301": 2, "\u030C": 3, "\u0300": 4}
# Runs of records may bridge this many code points without data, so that there are few runs.
BRIDGE = 16


def fail(message):
    sys.exit("make_unihan_tables.py: " + message)


def read_unihan(folder, names, fields):
    values = {}  # field -> {cp: value}
    for name in names:
        with bz2.open(os.path.join(folder, name), "rt", encoding="utf-8") as f:
            for line in f:
                if line.startswith("#") or not line.strip():
                    continue
                cp, field, value = line.rstrip("\n").split("\t", 2)
                if field in fields:
                    values.setdefault(field, {})[int(cp[2:], 16)] = value
    for field in fields:
        if field not in values:
            fail("no %s in the Unihan files" % field)
    return values


def split_pinyin(reading):
    """'zhōng' -> ('zhong', 1); 'lǘ' -> ('lv', 2); a syllable without a mark has tone 5."""
    tone = 5
    base = ""
    for c in unicodedata.normalize("NFD", reading.lower()):
        if c in TONE_MARKS:
            tone = TONE_MARKS[c]
        elif c == "\u0308" and base.endswith("u"):
            base = base[:-1] + "v"
        else:
            base += c
    base = unicodedata.normalize("NFC", base)
    if not base or not re.match(r"^[a-zê]+$", base):
        fail("pinyin %r does not split into a syllable and a tone" % reading)
    return base, tone


def mandarin_readings(cp, mandarin, hanyu):
    readings = []
    for r in mandarin.get(cp, "").split():
        if r not in readings:
            readings.append(r)
    for entry in hanyu.get(cp, "").split():
        for r in entry.split(":", 1)[1].split(","):
            if r not in readings:
                readings.append(r)
    return readings


def code_points(value):
    return [int(v[2:].split("<")[0], 16) for v in value.split()]


def gb18030_tables():
    two_byte = []   # (cp, code) for BMP code points with a one- or two-byte code above 0x7F
    four_byte = []  # (first cp, linear index of its four-byte code) where the index jumps
    for cp in range(0x80, 0x10000):
        if 0xD800 <= cp <= 0xDFFF:
            continue
        b = chr(cp).encode("gb18030")
        if len(b) == 2:
            two_byte.append((cp, (b[0] << 8) | b[1]))
        elif len(b) == 4:
            linear = (((b[0] - 0x81) * 10 + (b[1] - 0x30)) * 126 + (b[2] - 0x81)) * 10 + (b[3] - 0x30)
            if not four_byte or four_byte[-1][1] + (cp - four_byte[-1][0]) != linear \
                    or four_byte[-1][2] != cp - 1:
                four_byte.append([cp, linear, cp])
            else:
                four_byte[-1][2] = cp
        else:
            fail("unexpected GB 18030 code for U+%04X" % cp)
    return two_byte, [(first, linear, last) for first, linear, last in four_byte]


def c_string_bytes(data):
    return ", ".join(str(b) for b in data)


def c_array(values, per_line=16):
    values = list(values)
    return "\n".join("    " + ", ".join(str(v) for v in values[i:i + per_line]) + ","
                     for i in range(0, len(values), per_line))


def main():
    if len(sys.argv) != 3:
        fail("usage: make_unihan_tables.py unicode-data-folder output.cpp")
    folder, output = sys.argv[1], sys.argv[2]
    u = read_unihan(folder, [
        "Unihan_Readings.txt.bz2", "Unihan_IRGSources.txt.bz2", "Unihan_OtherMappings.txt.bz2",
        "Unihan_Variants.txt.bz2"], [
        "kMandarin", "kHanyuPinyin", "kCantonese", "kDefinition", "kHanyuPinlu", "kRSUnicode",
        "kTotalStrokes", "kSimplifiedVariant", "kTraditionalVariant", "kBigFive", "kGB0",
        "kTGH"])

    # Syllables, numbered in sorted order so that the program finds one by bisection.
    readings = {}
    syllables = set()
    marked = {}  # (base, tone) -> the reading as written
    for cp in set(u["kMandarin"]) | set(u["kHanyuPinyin"]):
        readings[cp] = mandarin_readings(cp, u["kMandarin"], u["kHanyuPinyin"])
        for r in readings[cp]:
            base, tone = split_pinyin(r)
            syllables.add(base)
            marked.setdefault((base, tone), unicodedata.normalize("NFC", r.lower()))
    syllables = sorted(syllables, key=lambda s: s.encode("utf-8"))
    syllable_number = {s: i for i, s in enumerate(syllables)}

    all_cps = sorted(set().union(*(set(v) for v in u.values())))
    runs = []  # [first, last]
    for cp in all_cps:
        if runs and cp - runs[-1][1] <= BRIDGE:
            runs[-1][1] = cp
        else:
            runs.append([cp, cp])

    stream = bytearray(b"\0\0\0\0\0\0")  # the shared empty record
    records = []
    for first, last in runs:
        for cp in range(first, last + 1):
            data = bytearray()
            codes = []
            for r in readings.get(cp, []):
                base, tone = split_pinyin(r)
                codes.append(syllable_number[base] * 5 + tone - 1)
            data.append(len(codes))
            for c in codes:
                data += bytes([c & 0xFF, c >> 8])
            cantonese = u["kCantonese"].get(cp, "").encode("ascii")
            data.append(len(cantonese))
            data += cantonese
            definition = u["kDefinition"].get(cp, "").encode("utf-8")
            data += bytes([len(definition) & 0xFF, len(definition) >> 8])
            data += definition
            for field in ("kSimplifiedVariant", "kTraditionalVariant"):
                variants = [v for v in code_points(u[field].get(cp, "")) if v != cp]
                data.append(len(variants))
                for v in variants:
                    data += bytes([v & 0xFF, (v >> 8) & 0xFF, v >> 16])
            offset = 0 if data == b"\0\0\0\0\0\0" else len(stream)
            if offset:
                stream += data

            radical, flags, residual = 0, 0, 0
            rs = u["kRSUnicode"].get(cp)
            if rs:
                m = re.match(r"^(\d+)('*)\.(-?\d+)", rs)
                if not m:
                    fail("kRSUnicode %r at U+%04X" % (rs, cp))
                radical, flags, residual = int(m.group(1)), len(m.group(2)), int(m.group(3))
            strokes = int(u["kTotalStrokes"].get(cp, "0").split()[0])
            gb = u["kGB0"].get(cp)
            gb2312 = ((int(gb[:2]) + 0xA0) << 8 | (int(gb[2:]) + 0xA0)) if gb else 0
            big5 = int(u["kBigFive"].get(cp, "0"), 16)
            tgh = int(u["kTGH"].get(cp, "0:0").split()[0].split(":")[1])
            frequency = sum(int(n) for n in re.findall(r"\((\d+)\)", u["kHanyuPinlu"].get(cp, "")))
            records.append("    {%d, 0x%X, 0x%X, %d, %d, %d, %d, %d, %d}," % (
                offset, gb2312, big5, tgh, min(frequency, 0xFFFF), radical, flags, residual,
                strokes))
    if len(stream) >= 1 << 32:
        fail("byte stream too large")

    # Radical numbers of characters typed for a radical: the Kangxi and supplement radical
    # characters, their unified ideographs, and every ideograph that is a radical alone.
    radical_of = {}
    radical_forms = {}  # radical code -> the ideograph shown for it
    with open(os.path.join(folder, "CJKRadicals.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.split("#")[0].strip()
            if not line:
                continue
            number, radical_char, ideograph = [s.strip() for s in line.split(";")]
            code = int(number.rstrip("'")) * 2 + (1 if number.endswith("'") else 0)
            radical_of[int(radical_char, 16)] = code
            radical_of[int(ideograph, 16)] = code
            radical_forms[code] = int(ideograph, 16)
    for cp, rs in u["kRSUnicode"].items():
        m = re.match(r"^(\d+)('*)\.0$", rs.split()[0])
        if m:
            radical_of.setdefault(cp, int(m.group(1)) * 2 + (1 if m.group(2) else 0))
    with open(os.path.join(folder, "EquivalentUnifiedIdeograph.txt"), encoding="utf-8") as f:
        for line in f:
            line = line.split("#")[0].strip()
            if not line:
                continue
            span, ideograph = [s.strip() for s in line.split(";")]
            ends = [int(x, 16) for x in span.split("..")]
            for cp in range(ends[0], ends[-1] + 1):
                if int(ideograph, 16) in radical_of:
                    radical_of.setdefault(cp, radical_of[int(ideograph, 16)])
    for n in range(1, 215):
        if n * 2 not in radical_forms:
            fail("radical %d missing from CJKRadicals.txt" % n)

    two_byte, four_byte = gb18030_tables()

    syllable_text = b"".join(s.encode("utf-8") for s in syllables)
    syllable_starts = [0]
    for s in syllables:
        syllable_starts.append(syllable_starts[-1] + len(s.encode("utf-8")))
    marked_codes = sorted((syllable_number[b] * 5 + t - 1, m) for (b, t), m in marked.items())
    marked_text = b"".join(m.encode("utf-8") for _, m in marked_codes)
    marked_starts = [0]
    for _, m in marked_codes:
        marked_starts.append(marked_starts[-1] + len(m.encode("utf-8")))

    out = ["// Generated by make_unihan_tables.py from the Unihan database. Do not edit.",
           '#include "charmap/unicode/unihantables.h"\n',
           "namespace lettrino::unicode::unihan {\n",
           "extern const std::size_t kRunCount = %d;" % len(runs),
           "extern const Run kRuns[] = {"]
    index = 0
    for first, last in runs:
        out.append("    {0x%X, 0x%X, %d}," % (first, last, index))
        index += last - first + 1
    out += ["};",
            "extern const std::size_t kRecordCount = %d;" % len(records),
            "extern const Record kRecords[] = {"] + records + ["};",
            "extern const std::size_t kStreamSize = %d;" % len(stream),
            "extern const std::uint8_t kStream[] = {\n%s\n};" % c_array(stream, 32),
            "extern const std::size_t kSyllableCount = %d;" % len(syllables),
            "extern const std::uint8_t kSyllableText[] = {\n%s\n};" % c_array(syllable_text, 32),
            "extern const std::uint16_t kSyllableStart[] = {\n%s\n};" % c_array(syllable_starts),
            "extern const std::size_t kMarkedCount = %d;" % len(marked_codes),
            "extern const std::uint16_t kMarkedCode[] = {\n%s\n};"
            % c_array(c for c, _ in marked_codes),
            "extern const std::uint8_t kMarkedText[] = {\n%s\n};" % c_array(marked_text, 32),
            "extern const std::uint16_t kMarkedStart[] = {\n%s\n};" % c_array(marked_starts),
            "extern const std::size_t kRadicalFormCount = %d;" % len(radical_of),
            "extern const RadicalForm kRadicalForms[] = {"]
    out += ["    {0x%X, %d}," % (cp, code) for cp, code in sorted(radical_of.items())]
    out += ["};",
            "extern const std::uint32_t kRadicalIdeograph[] = {\n%s\n};"
            % c_array("0x%X" % radical_forms.get(code, 0) for code in range(0, 215 * 2)),
            "extern const std::size_t kGbTwoByteCount = %d;" % len(two_byte),
            "extern const std::uint16_t kGbTwoByteCodePoint[] = {\n%s\n};"
            % c_array("0x%X" % cp for cp, _ in two_byte),
            "extern const std::uint16_t kGbTwoByteCode[] = {\n%s\n};"
            % c_array("0x%X" % code for _, code in two_byte),
            "extern const std::size_t kGbFourByteRunCount = %d;" % len(four_byte),
            "extern const GbRun kGbFourByteRuns[] = {"]
    out += ["    {0x%X, 0x%X, %d}," % (first, last, linear) for first, linear, last in four_byte]
    out += ["};", "", "} // namespace lettrino::unicode::unihan"]
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
