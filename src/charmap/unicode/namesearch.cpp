#include "charmap/unicode/namesearch.h"

#include "charmap/unicode/unicodetables.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace lettrino::unicode {

namespace {

using namespace tables;

// One bit for each query word; a name matches when its words together set all bits.
using WordMask = std::uint64_t;
constexpr int kMaxQueryWords = 64;

bool isSeparator(char c)
{
    return c == ' ' || c == '-';
}

// The bits of the query words that are whole words of text (split at spaces and hyphens).
WordMask wordsIn(std::string_view text, const std::vector<std::string> &query)
{
    WordMask mask = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = start;
        while (end < text.size() && !isSeparator(text[end]))
            ++end;
        const std::string_view piece = text.substr(start, end - start);
        for (std::size_t i = 0; i < query.size(); ++i) {
            if (piece == query[i])
                mask |= WordMask(1) << i;
        }
        start = end + 1;
    }
    return mask;
}

bool isCanonicalHex(const std::string &word, char32_t &value)
{
    // Names spell code points with at least four digits and no further leading zeros.
    if (word.size() < 4 || word.size() > 6 || (word.size() > 4 && word[0] == '0'))
        return false;
    value = 0;
    for (char c : word) {
        if (c >= '0' && c <= '9')
            value = value * 16 + static_cast<char32_t>(c - '0');
        else if (c >= 'A' && c <= 'F')
            value = value * 16 + static_cast<char32_t>(c - 'A' + 10);
        else
            return false;
    }
    return true;
}

// The query words left over by a run's fixed words must all be one word, which picks
// a single code point of the run. Returns false when they are not one word.
bool singleRemainingWord(WordMask rest, const std::vector<std::string> &query,
                         std::string &word)
{
    word.clear();
    for (std::size_t i = 0; i < query.size(); ++i) {
        if (!(rest & (WordMask(1) << i)))
            continue;
        if (!word.empty() && word != query[i])
            return false;
        word = query[i];
    }
    return true;
}

} // namespace

namespace detail {

std::vector<std::string> nameQueryWords(const QString &words)
{
    std::vector<std::string> query;
    std::string current;
    const QString upper = words.toUpper();
    for (qsizetype i = 0; i <= upper.size(); ++i) {
        const QChar c = i < upper.size() ? upper.at(i) : QChar(' ');
        if (!c.isSpace() && c != QLatin1Char('-')) {
            if (c.unicode() >= 0x80)
                return {}; // names are ASCII: no name holds this word
            current += static_cast<char>(c.unicode());
            continue;
        }
        if (!current.empty() && std::find(query.begin(), query.end(), current) == query.end())
            query.push_back(current);
        current.clear();
    }
    // A name has far fewer than 64 words, so more distinct words match nothing.
    if (query.size() > kMaxQueryWords)
        return {};
    return query;
}

void forEachNameMatch(const std::vector<std::string> &query, const NameMatchFound &found)
{
    if (query.empty() || query.size() > kMaxQueryWords)
        return;
    const WordMask all = query.size() == kMaxQueryWords
        ? ~WordMask(0)
        : (WordMask(1) << query.size()) - 1;

    std::vector<WordMask> wordMasks(kWordCount);
    std::vector<std::uint8_t> wordPieces(kWordCount);
    for (std::uint32_t i = 0; i < kWordCount; ++i) {
        const std::string_view text = word(i);
        wordMasks[i] = wordsIn(text, query);
        wordPieces[i] = std::uint8_t(1 + std::count(text.begin(), text.end(), '-'));
    }
    std::vector<WordMask> prefixMasks(kPrefixCount);
    std::vector<int> prefixPieces(kPrefixCount);
    for (std::size_t i = 0; i < kPrefixCount; ++i) {
        const std::string_view text = kPrefixes[i];
        prefixMasks[i] = wordsIn(text, query);
        // The prefix ends in a hyphen, after which the code point is one more piece.
        prefixPieces[i] = int(1 + std::count(text.begin(), text.end(), ' ')
                              + std::count(text.begin(), text.end(), '-'));
    }
    const WordMask hangulMask = wordsIn("HANGUL SYLLABLE", query);
    constexpr int kHangulPieces = 3;

    std::string rest;
    for (std::size_t r = 0; r < kNameRunCount; ++r) {
        const NameRun &run = kNameRuns[r];
        switch (run.kind) {
        case Stored: {
            const std::uint8_t *p = storedName(run.value);
            for (char32_t cp = run.first; cp <= run.last; ++cp) {
                const std::uint8_t *end = p + 1 + *p;
                ++p;
                WordMask mask = 0;
                int pieces = 0;
                while (p < end) {
                    const std::uint32_t w = readWord(p);
                    mask |= wordMasks[w];
                    pieces += wordPieces[w];
                }
                if (mask == all)
                    found(cp, cp, pieces);
            }
            break;
        }
        case Hangul: {
            if ((all & ~hangulMask) == 0) {
                found(run.first, run.last, kHangulPieces);
            } else if (singleRemainingWord(all & ~hangulMask, query, rest)
                       && rest.size() <= 7) {
                char syllable[8];
                for (char32_t cp = run.first; cp <= run.last; ++cp) {
                    if (std::string_view(syllable, hangulSyllable(cp, syllable)) == rest)
                        found(cp, cp, kHangulPieces);
                }
            }
            break;
        }
        default: {
            const WordMask left = all & ~prefixMasks[run.value];
            char32_t value = 0;
            if (left == 0)
                found(run.first, run.last, prefixPieces[run.value]);
            else if (singleRemainingWord(left, query, rest) && isCanonicalHex(rest, value)
                     && value >= run.first && value <= run.last)
                found(value, value, prefixPieces[run.value]);
            break;
        }
        }
    }
}

} // namespace detail

NameMatches searchNames(const QString &words, qsizetype limit)
{
    NameMatches matches;
    detail::forEachNameMatch(detail::nameQueryWords(words),
                             [&](char32_t first, char32_t last, int) {
        matches.total += static_cast<qsizetype>(last - first) + 1;
        for (char32_t cp = first; cp <= last && matches.codePoints.size() < limit; ++cp)
            matches.codePoints.append(cp);
    });
    return matches;
}

} // namespace lettrino::unicode
