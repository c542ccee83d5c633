#pragma once

// What the user types to go to a character, and where that character sits in the grid.

#include "charmap/unicode/namesearch.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace lettrino::unicode {

struct GoToResult {
    enum class Kind {
        Nothing,   // empty input: nothing to show, nothing wrong
        CodePoint, // codePoint is the one character meant
        Matches,   // a search: matches (possibly none), best first
        Refused    // message says why, in Chinese
    };
    Kind kind = Kind::Nothing;
    char32_t codePoint = 0;
    NameMatches matches;
    QString message;
};

// Reads, in this order:
// - one character, typed or pasted, also a surrogate pair or a lone combining mark:
//   that character ("我", "7" is U+0037);
// - "U+4E00", "u+4e00", "0x1F600", "0X1f600": that code point;
// - hexadecimal digits with at least one decimal digit ("4E00", "1F600"): that code
//   point; letters A-F alone are words or a reading when anything matches them ("face",
//   "bead", "de"), otherwise a code point ("FFFE");
// - anything else: a radical with strokes, a reading or words, as searchCharacters()
//   takes them, best match first.
// Surrogate code points (U+D800..U+DFFF) and values beyond U+10FFFF are refused.
GoToResult parseGoTo(const QString &input, qsizetype limit = kDefaultMatchLimit);

// Where the grid shows a code point: the page base (a multiple of 0x100) and the cell,
// row 1 + the second-to-last hexadecimal digit and column 1 + the last one.
struct GoToTarget {
    std::int32_t pageBase = 0;
    int row = 0;
    int column = 0;
};

// No target for surrogates and values beyond U+10FFFF, which no page shows alone.
std::optional<GoToTarget> goToTarget(char32_t codePoint);

} // namespace lettrino::unicode
