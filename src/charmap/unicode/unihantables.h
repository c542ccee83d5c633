#pragma once

// The arrays that make_unihan_tables.py generates from the Unihan database and Python's
// GB 18030 codec. Used only inside lettrino_unicode; the rest of the program goes through
// hanzi.h.

#include <cstddef>
#include <cstdint>

namespace lettrino::unicode::unihan {

// Consecutive code points with records; index is the record of first.
struct Run {
    std::uint32_t first;
    std::uint32_t last;
    std::uint32_t index;
};

// One ideograph. data is an offset into kStream, where the record's parts of varying
// length lie in this order: a count and that many little-endian 16-bit syllable codes;
// the Cantonese readings (a length, then ASCII); the definition (a 16-bit length, then
// UTF-8); the simplified and then the traditional forms (each a count, then 24-bit code
// points). Offset 0 is the shared empty record.
struct Record {
    std::uint32_t data;
    std::uint16_t gb2312;    // the two bytes, 0 outside GB 2312
    std::uint16_t big5;      // the two bytes, 0 outside Big5
    std::uint16_t tgh;       // number in the Table of General Standard Chinese Characters
    std::uint16_t frequency; // count in the Hanyu Pinlu corpus, all readings together
    std::uint8_t radical;    // Kangxi radical number, 0 when unknown
    std::uint8_t radicalFlags; // 1: the simplified form of the radical
    std::int8_t residual;    // strokes besides the radical
    std::uint8_t strokes;    // total strokes
};

// A character typed for a radical; code is number * 2 + 1 for a simplified radical.
struct RadicalForm {
    std::uint32_t codePoint;
    std::uint32_t code;
};

// BMP code points first..last have the consecutive four-byte GB 18030 codes from linear.
struct GbRun {
    std::uint32_t first;
    std::uint32_t last;
    std::uint32_t linear;
};

extern const std::size_t kRunCount;
extern const Run kRuns[];
extern const std::size_t kRecordCount;
extern const Record kRecords[];
extern const std::size_t kStreamSize;
extern const std::uint8_t kStream[];

// Toneless syllables in UTF-8 byte order, "v" for ü ("lv"); kSyllableCount + 1 starts.
extern const std::size_t kSyllableCount;
extern const std::uint8_t kSyllableText[];
extern const std::uint16_t kSyllableStart[];
// The written form ("zhōng") of each syllable code in use, in code order.
extern const std::size_t kMarkedCount;
extern const std::uint16_t kMarkedCode[];
extern const std::uint8_t kMarkedText[];
extern const std::uint16_t kMarkedStart[];

extern const std::size_t kRadicalFormCount;
extern const RadicalForm kRadicalForms[]; // in code point order
extern const std::uint32_t kRadicalIdeograph[]; // by radical code; 0 for none

extern const std::size_t kGbTwoByteCount;
extern const std::uint16_t kGbTwoByteCodePoint[]; // ascending
extern const std::uint16_t kGbTwoByteCode[];
extern const std::size_t kGbFourByteRunCount;
extern const GbRun kGbFourByteRuns[];

} // namespace lettrino::unicode::unihan
