#pragma once

// Finding characters by the words of their Unicode names.

#include <QList>
#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace lettrino::unicode {

inline constexpr qsizetype kDefaultMatchLimit = 200;

struct NameMatches {
    QList<char32_t> codePoints; // the first matches, in the order of the search
    qsizetype total = 0;        // all matches, also those beyond the limit
};

// The code points whose name holds every word of `words` as a whole word, in any order
// and any case: "grinning face" finds GRINNING FACE (U+1F600) and GRINNING CAT FACE WITH
// SMILING EYES (U+1F638), "grin" finds neither. Words are separated by
// spaces or hyphens, and a hyphenated part of a name counts as a word, so "minus" finds
// HYPHEN-MINUS and "4e00" finds CJK UNIFIED IDEOGRAPH-4E00. No words: no matches.
// In code point order.
NameMatches searchNames(const QString &words, qsizetype limit = kDefaultMatchLimit);

namespace detail {

// The distinct upper-case words of a name query; none when no name can hold them all.
std::vector<std::string> nameQueryWords(const QString &words);

// Called for runs of code points whose names hold every query word; pieces is the number
// of words of their names, the hyphenated parts counted apart.
using NameMatchFound = std::function<void(char32_t first, char32_t last, int pieces)>;
void forEachNameMatch(const std::vector<std::string> &query, const NameMatchFound &found);

} // namespace detail

} // namespace lettrino::unicode
