#pragma once

// The arrays that make_unicode_tables.py generates from the Unicode Character Database.
// Used only inside lettrino_unicode; the rest of the program goes through unicodedata.h.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lettrino::unicode::tables {

// How the names of a run of consecutive code points are made.
enum NameKind : std::uint8_t {
    Stored = 0,  // value: the number of the run's first stored name
    Hangul = 1,  // built from the jamo of the syllable
    Prefixed = 2 // value: index into kPrefixes; the name is the prefix and the code point
};

struct NameRun {
    std::uint32_t first;
    std::uint32_t last;
    std::uint8_t kind;
    std::uint32_t value;
};

struct Block {
    std::uint32_t first;
    std::uint32_t last;
    std::uint32_t nameStart; // into kBlockNames
    std::uint32_t nameEnd;
};

// Stored names are numbered in code point order; every kNameGroup-th has its start in
// kNameGroupStart. In kNameBytes a name is its byte length, then its words: a word
// number below 0x80 is one byte, a larger one two (0x80 | high, low).
inline constexpr std::size_t kNameGroup = 16;

extern const char kUnicodeVersion[];

extern const std::size_t kWordCount;
extern const char kWordText[];
extern const std::uint32_t kWordStart[]; // kWordCount + 1 entries

extern const std::size_t kStoredNameCount;
extern const std::size_t kNameBytesSize;
extern const std::uint8_t kNameBytes[];
extern const std::uint32_t kNameGroupStart[];

extern const std::size_t kPrefixCount;
extern const char *const kPrefixes[];
extern const std::size_t kNameRunCount;
extern const NameRun kNameRuns[];

// (first code point << 5) | QChar::Category, one entry where the category changes.
extern const std::size_t kCategoryRunCount;
extern const std::uint32_t kCategoryRuns[];

extern const std::size_t kBlockCount;
extern const Block kBlocks[];
extern const char kBlockNames[];

// Helpers shared by the lookups and the name search.

inline std::string_view word(std::uint32_t number)
{
    return {kWordText + kWordStart[number], kWordStart[number + 1] - kWordStart[number]};
}

// The number of the word at p; p moves past it.
inline std::uint32_t readWord(const std::uint8_t *&p)
{
    const std::uint32_t first = *p++;
    if (first < 0x80)
        return first;
    return ((first & 0x7F) << 8) | *p++;
}

// The record of a stored name: its byte length, then its words.
const std::uint8_t *storedName(std::uint32_t number);

// The syllable part of a Hangul syllable's name ("GAG" for U+AC01), written to out
// (at least 8 bytes); returns its length.
std::size_t hangulSyllable(char32_t codePoint, char *out);

inline constexpr char32_t kHangulFirst = 0xAC00;

} // namespace lettrino::unicode::tables
