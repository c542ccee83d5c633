#pragma once

// Reading the generated Unihan records, shared by the details and the search.

#include "charmap/unicode/unihantables.h"

#include <QString>

#include <cstddef>
#include <string_view>

namespace lettrino::unicode::unihan {

// The parts of varying length of one record.
struct RecordParts {
    std::size_t syllableCount = 0;
    const std::uint8_t *syllables = nullptr;
    std::size_t cantoneseLength = 0;
    const char *cantonese = nullptr;
    std::size_t definitionLength = 0;
    const char *definition = nullptr;
    std::size_t simplifiedCount = 0;
    const std::uint8_t *simplified = nullptr;
    std::size_t traditionalCount = 0;
    const std::uint8_t *traditional = nullptr;

    std::uint16_t syllableCode(std::size_t i) const
    {
        return std::uint16_t(syllables[2 * i] | syllables[2 * i + 1] << 8);
    }
};

// The record of an ideograph; nullptr for a code point without data.
const Record *record(char32_t codePoint);
RecordParts parts(const Record &record);

// Toneless syllable number n ("zhong").
std::string_view syllable(std::size_t number);
// The written form of a syllable code ("zhōng"); empty for a code not in use.
QString markedSyllable(std::uint16_t code);

} // namespace lettrino::unicode::unihan
