#pragma once

// Finding characters by the words of their Unicode names.

#include <QList>
#include <QString>

namespace lettrino::unicode {

inline constexpr qsizetype kDefaultMatchLimit = 200;

struct NameMatches {
    QList<char32_t> codePoints; // the first matches, in code point order
    qsizetype total = 0;        // all matches, also those beyond the limit
};

// The code points whose name holds every word of `words` as a whole word, in any order
// and any case: "grinning face" finds GRINNING FACE (U+1F600) and GRINNING CAT FACE WITH
// SMILING EYES (U+1F638), "grin" finds neither. Words are separated by
// spaces or hyphens, and a hyphenated part of a name counts as a word, so "minus" finds
// HYPHEN-MINUS and "4e00" finds CJK UNIFIED IDEOGRAPH-4E00. No words: no matches.
NameMatches searchNames(const QString &words, qsizetype limit = kDefaultMatchLimit);

} // namespace lettrino::unicode
