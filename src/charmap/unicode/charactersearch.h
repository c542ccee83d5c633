#pragma once

// Finding characters the ways people ask for them: by radical and strokes, by reading,
// and by words of a name, an alias, a note or an English definition.

#include "charmap/unicode/namesearch.h"

#include <QString>

#include <optional>
#include <string>

namespace lettrino::unicode {

// The matches of a query, best first; total counts them all, also beyond the limit.
// - A radical and residual strokes: "丨3", "氵+3", "85+3", "120'+3" (the simplified form
//   of radical 120), "氵+" for every count: the ideographs with that radical, by residual
//   strokes. Nothing else is searched.
// - One syllable of pinyin with tone marks, a tone number or neither ("zhōng", "zhong1",
//   "zhong", "lü", "lv"), or of Jyutping ("zung1"): the ideographs with that reading; name
//   and definition matches follow.
// - Words: the characters whose name, alias, "also known as" note or English definition
//   holds every word, in any order and case. First those it holds with no other word
//   ("dragon" is all of 龙's first sense, "zwj" all of an alias of U+200D), then letters
//   before other characters, small before capital, fewer other words before more.
// Among ideographs the commonest come first: by their level in the Table of General
// Standard Chinese Characters, then for a reading the characters whose usual reading it
// is, then by frequency in the Hanyu Pinlu corpus.
NameMatches searchCharacters(const QString &query, qsizetype limit = kDefaultMatchLimit);

// A syllable of pinyin, toneless in ASCII with "v" for ü ("lv"), and its tone: 1 to 4,
// 5 the neutral tone, 0 when the query gives none.
struct PinyinSyllable {
    std::string syllable;
    int tone = 0;
};

// "zhōng", "zhong1", "Zhong", "lǚ", "lu:3", "lv3"; nothing when the text is not one
// syllable the database knows.
std::optional<PinyinSyllable> parsePinyin(const QString &text);

} // namespace lettrino::unicode
