/*
 * Finds characters by radical, by Mandarin or Cantonese reading, or by words in names, notes and
 * definitions, and ranks them. A query that parses as a radical is answered by the radical search
 * alone; any other goes through the reading and word searches together. The searches append to one
 * candidate list, with a 64-bit key that holds the whole ranking. searchCharacters() then keeps
 * the smallest key of each code point, counts what is left and puts only the requested number in
 * order.
 */
#include "charmap/unicode/charactersearch.h"

#include "charmap/unicode/notetables.h"
#include "charmap/unicode/unicodedata.h"
#include "charmap/unicode/unihan.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

namespace lettrino::unicode {

namespace {

using namespace unihan;

struct Candidate {
    std::uint64_t key; // smaller is better
    char32_t codePoint;
};

// Builds a sort key from fields, most significant first; keys of different layouts
// compare by their leading fields, as every key starts at the top bit.
class Key
{
public:
    // A value too large for its field is held at the field's maximum, so that it cannot spill into
    // the field above: 300 in 8 bits becomes 255. The fields of a key may take 64 bits at most.
    Key &add(std::uint64_t value, int bits)
    {
        const std::uint64_t max = (std::uint64_t(1) << bits) - 1;
        m_key = (m_key << bits) | std::min(value, max);
        m_bits += bits;
        return *this;
    }
    // Moves the first field to the top: the 54 bits of a word key go up by 10. At least one field
    // must have been added, as a shift by 64 is undefined.
    std::uint64_t value() const { return m_key << (64 - m_bits); }

private:
    std::uint64_t m_key = 0;
    int m_bits = 0;
};

// This is the first field of a key, so a reading or radical match comes before a word match
// whatever the later fields hold.
enum Group { ReadingOrRadical = 0, Words = 1 };

// Level 1 to 3 in the table of standard characters, 4 outside it, and the frequency
// turned so that the commonest is smallest.
void addCommonness(Key &key, const Record *record)
{
    const int tgh = record ? record->tgh : 0;
    // A tgh of 3500 gives level 1, 3501 gives 2 and 6501 gives 3; a missing record counts as 0 and
    // gives 4.
    key.add(tgh == 0 ? 4 : tgh <= 3500 ? 1 : tgh <= 6500 ? 2 : 3, 3);
    key.add(0xFFFF - (record ? record->frequency : 0), 16);
}

// Ranks a small letter ahead of its capital when both match equally well, and letters ahead of
// digits, marks and symbols.
int letterClass(char32_t codePoint)
{
    switch (generalCategory(codePoint)) {
    case QChar::Letter_Lowercase: return 0;
    case QChar::Letter_Uppercase:
    case QChar::Letter_Titlecase: return 1;
    case QChar::Letter_Other:
    case QChar::Letter_Modifier: return 2;
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing: return 3;
    default: return 4;
    }
}

// Exactness outweighs the letter class, and the class outweighs the extra words: an inexact small
// letter with five extra words still comes before an inexact capital with one.
std::uint64_t wordKey(char32_t codePoint, bool exact, int extraWords)
{
    Key key;
    key.add(Words, 2).add(exact ? 0 : 1, 1).add(std::uint64_t(letterClass(codePoint)), 3);
    // A negative count would become a huge unsigned value and be held at 255, the worst place, so
    // it is raised to 0 first.
    key.add(std::uint64_t(std::max(extraWords, 0)), 8);
    addCommonness(key, record(codePoint));
    // The code point comes last to settle ties in code-point order; 21 bits hold 0x10FFFF.
    return key.add(codePoint, 21).value();
}

// The bits of the query words found in text, where words are runs of ASCII letters and
// digits (other bytes separate them), and the number of words of text.
std::uint64_t wordsOf(std::string_view text, const std::vector<std::string> &query, int &count)
{
    std::uint64_t mask = 0;
    count = 0;
    std::string token;
    const auto finish = [&] {
        if (token.empty())
            return;
        ++count;
        for (std::size_t i = 0; i < query.size(); ++i) {
            // The loop goes on after a match, so a word that the query repeats gets the bits of
            // all its places.
            if (query[i] == token)
                mask |= std::uint64_t(1) << i;
        }
        token.clear();
    };
    for (const char c : text) {
        // Small letters are raised because the comparison is exact and the query words are in
        // capitals. Bytes with the top bit set join the word, so a UTF-8 letter outside ASCII does
        // not split it.
        if ((c >= 'a' && c <= 'z'))
            token += char(c - 'a' + 'A');
        else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || (c & 0x80))
            token += c;
        else
            finish();
    }
    // The last word has no separator after it to end it.
    finish();
    return mask;
}

// Whether text holds every query word; its items are split at ';' and ','. exact: one
// item is the query words and no more; extra: the fewest other words of an item that
// holds them all, or of the whole text.
bool matchText(std::string_view text, const std::vector<std::string> &query,
               std::uint64_t all, bool &exact, int &extra)
{
    int total = 0;
    std::uint64_t mask = 0;
    exact = false;
    extra = -1;
    std::size_t start = 0;
    // A start equal to the size is still a valid, empty item; the step past the end then stops the
    // loop, also for an empty text.
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(";,", start);
        if (end == std::string_view::npos)
            end = text.size();
        int count = 0;
        const std::uint64_t itemMask = wordsOf(text.substr(start, end - start), query, count);
        mask |= itemMask;
        total += count;
        // For JOY in "joy; great joy, delight" the first item has no other word, so the match is
        // exact with extra 0; the second would give 1, and the smaller count stays.
        if (itemMask == all) {
            const int other = count - int(query.size());
            extra = extra < 0 ? other : std::min(extra, other);
            exact = exact || other <= 0;
        }
        start = end + 1;
    }
    if (mask != all)
        return false;
    // The words are spread over several items. GREAT and DELIGHT in the same text have no item in
    // common, so extra is the 4 words of the text less 2.
    if (extra < 0)
        extra = total - int(query.size());
    return true;
}

// Visits every code point of the Unihan records with its record, in code-point order.
template<typename Visit>
void forEachRecord(Visit visit)
{
    for (std::size_t r = 0; r < kRunCount; ++r) {
        const Run &run = kRuns[r];
        for (char32_t cp = run.first; cp <= run.last; ++cp)
            visit(cp, kRecords[run.index + (cp - run.first)]);
    }
}

void searchWords(const QString &text, std::vector<Candidate> &out)
{
    const std::vector<std::string> query = detail::nameQueryWords(text);
    // Without words the mask to reach would be 0, and any text would match.
    if (query.empty())
        return;
    // Three words give binary 111. A shift by 64 is undefined, so 64 words take the full mask
    // directly; the mask has no room for more.
    const std::uint64_t all = query.size() == 64 ? ~std::uint64_t(0)
                                                 : (std::uint64_t(1) << query.size()) - 1;
    const int words = int(query.size());

    // As many pieces as query words rank as exact; 5 pieces for 2 words count as 3 extra.
    detail::forEachNameMatch(query, [&](char32_t first, char32_t last, int pieces) {
        for (char32_t cp = first; cp <= last; ++cp)
            out.push_back({wordKey(cp, pieces == words, pieces - words), cp});
    });

    for (std::size_t i = 0; i < notes::kNoteCount; ++i) {
        const notes::Note &note = notes::kNotes[i];
        bool exact = false;
        int extra = 0;
        if (matchText(std::string_view(notes::kNoteText + note.textStart,
                                       note.textEnd - note.textStart),
                      query, all, exact, extra))
            out.push_back({wordKey(note.codePoint, exact, extra), note.codePoint});
    }

    forEachRecord([&](char32_t cp, const Record &rec) {
        if (rec.data == 0)
            return;
        const RecordParts p = parts(rec);
        if (p.definitionLength == 0)
            return;
        bool exact = false;
        int extra = 0;
        if (matchText(std::string_view(p.definition, p.definitionLength), query, all,
                      exact, extra))
            out.push_back({wordKey(cp, exact, extra), cp});
    });
}

// Finds the first syllable not less than text, which needs the table in byte order. The index
// returned is the number that the syllable codes of the records are built on.
std::optional<std::size_t> syllableNumber(std::string_view text)
{
    std::size_t low = 0, high = kSyllableCount;
    while (low < high) {
        const std::size_t mid = (low + high) / 2;
        if (syllable(mid) < text)
            low = mid + 1;
        else
            high = mid;
    }
    if (low < kSyllableCount && syllable(low) == text)
        return low;
    return std::nullopt;
}

void searchMandarin(const PinyinSyllable &pinyin, std::vector<Candidate> &out)
{
    const std::optional<std::size_t> number = syllableNumber(pinyin.syllable);
    if (!number)
        return;
    forEachRecord([&](char32_t cp, const Record &rec) {
        if (rec.data == 0)
            return;
        const RecordParts p = parts(rec);
        for (std::size_t i = 0; i < p.syllableCount; ++i) {
            const std::uint16_t code = p.syllableCode(i);
            // A code is the syllable's number times 5 plus the tone less 1: 62 is syllable 12 in
            // tone 3. A query tone of 0 takes any tone.
            if (code / 5 != *number || (pinyin.tone != 0 && code % 5 + 1 != pinyin.tone))
                continue;
            Key key;
            // The 0 puts Mandarin matches ahead of Cantonese ones, which have 1 in this place.
            key.add(ReadingOrRadical, 2).add(0, 1);
            // addCommonness() does not serve here, because the place of the reading goes between
            // level and frequency: a first reading beats a later one only within the same level.
            const int tgh = rec.tgh;
            key.add(tgh == 0 ? 4 : tgh <= 3500 ? 1 : tgh <= 6500 ? 2 : 3, 3);
            key.add(i == 0 ? 0 : 1, 1).add(0xFFFF - rec.frequency, 16);
            out.push_back({key.add(cp, 21).value(), cp});
            // Without a tone several readings may match; the earliest has the best key, so the
            // rest are not needed.
            break;
        }
    });
}

// "zung1" or "zung": a Jyutping syllable, matched with or without its tone.
void searchCantonese(const QString &text, std::vector<Candidate> &out)
{
    static const QRegularExpression jyutping(QStringLiteral("^[a-z]+[1-6]?$"));
    const QString lower = text.trimmed().toLower();
    if (!jyutping.match(lower).hasMatch())
        return;
    const std::string query = lower.toStdString();
    // The pattern requires a letter, so query is not empty here.
    const bool withTone = query.back() >= '1' && query.back() <= '6';
    forEachRecord([&](char32_t cp, const Record &rec) {
        if (rec.data == 0)
            return;
        const RecordParts p = parts(rec);
        std::string_view readings(p.cantonese, p.cantoneseLength);
        bool found = false;
        while (!readings.empty() && !found) {
            const std::size_t space = readings.find(' ');
            std::string_view one = readings.substr(0, space);
            readings = space == std::string_view::npos ? std::string_view()
                                                       : readings.substr(space + 1);
            // "zung1" is compared as "zung", which relies on each reading ending in a
            // one-character tone.
            if (!withTone && !one.empty())
                one.remove_suffix(1);
            found = one == query;
        }
        if (!found)
            return;
        Key key;
        key.add(ReadingOrRadical, 2).add(1, 1);
        addCommonness(key, &rec);
        out.push_back({key.add(cp, 21).value(), cp});
    });
}

struct RadicalQuery {
    int number = 0;
    bool simplified = false;
    int residual = -1; // -1: every count
};

std::optional<RadicalQuery> parseRadical(const QString &input)
{
    // The plus sign is required, so a bare number is no radical query. "120'+3" asks for the
    // simplified form of radical 120 with a residual of 3; "120+" leaves the residual open.
    static const QRegularExpression byNumber(
        QStringLiteral("^(\\d{1,3})(')?\\s*\\+\\s*(\\d{1,2})?$"));
    static const QRegularExpression rest(QStringLiteral("^\\s*(\\+)?\\s*(\\d{1,2})?$"));
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    RadicalQuery query;
    QRegularExpressionMatch m = byNumber.match(text);
    if (m.hasMatch()) {
        query.number = m.captured(1).toInt();
        query.simplified = m.hasCaptured(2);
        if (m.hasCaptured(3))
            query.residual = m.captured(3).toInt();
    } else {
        const char32_t first = text.toUcs4().value(0);
        // A character above 0xFFFF takes two UTF-16 units, and both must be skipped before the
        // rest is matched.
        const qsizetype units = first >= 0x10000 ? 2 : 1;
        const RadicalForm *end = kRadicalForms + kRadicalFormCount;
        const RadicalForm *form = std::lower_bound(kRadicalForms, end, first,
            [](const RadicalForm &f, char32_t cp) { return f.codePoint < cp; });
        if (form == end || form->codePoint != first)
            return std::nullopt;
        m = rest.match(QStringView(text).mid(units));
        // A radical alone is a character; with strokes or "+" it asks for the radical.
        if (!m.hasMatch() || (!m.hasCaptured(1) && !m.hasCaptured(2)))
            return std::nullopt;
        // The code is twice the radical's number, plus 1 for a simplified form: 241 is radical
        // 120, simplified.
        query.number = int(form->code / 2);
        query.simplified = form->code % 2 != 0;
        if (m.hasCaptured(2))
            query.residual = m.captured(2).toInt();
    }
    // Three digits also allow 0 and 999, so the range is tested after parsing.
    if (query.number < 1 || query.number > 214)
        return std::nullopt;
    return query;
}

void searchRadical(const RadicalQuery &query, std::vector<Candidate> &out)
{
    // Records with data 0 are searched too, as the radical fields are in the record itself.
    forEachRecord([&](char32_t cp, const Record &rec) {
        // The Kangxi radical matches its simplified form too; the simplified form
        // only itself.
        if (rec.radical != query.number || (query.simplified && rec.radicalFlags == 0))
            return;
        if (query.residual >= 0 && rec.residual != query.residual)
            return;
        Key key;
        // Fewer residual strokes come first and commonness decides among equals; a negative
        // residual is ordered as 0.
        key.add(ReadingOrRadical, 2).add(std::uint64_t(std::max<int>(rec.residual, 0)), 8);
        addCommonness(key, &rec);
        out.push_back({key.add(cp, 21).value(), cp});
    });
}

} // namespace

std::optional<PinyinSyllable> parsePinyin(const QString &text)
{
    // Decomposing splits the tone mark from the letter, so "lǜ" is read as l, u, U+0308, U+0300
    // and gives "lv" with tone 4, as "lu:4" does.
    const QString decomposed = text.trimmed().toLower().normalized(QString::NormalizationForm_D);
    PinyinSyllable result;
    std::string &base = result.syllable;
    int tone = 0;
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const char16_t c = decomposed.at(i).unicode();
        const bool last = i + 1 == decomposed.size();
        int mark = 0;
        switch (c) {
        case 0x0304: mark = 1; break;
        case 0x0301: mark = 2; break;
        case 0x030C: mark = 3; break;
        case 0x0300: mark = 4; break;
        default: break;
        }
        if (mark != 0) {
            // A syllable has one tone, so a second mark refuses the whole text.
            if (tone != 0)
                return std::nullopt;
            tone = mark;
        } else if ((c == 0x0308 || c == ':') && !base.empty() && base.back() == 'u') {
            base.back() = 'v';
        } else if (c == 0x0302 && !base.empty() && base.back() == 'e') {
            base.back() = char(0xC3);
            base += char(0xAA); // ê in UTF-8, as the syllable table spells it
        } else if (c >= 'a' && c <= 'z') {
            base += char(c);
        } else if (last && c >= '0' && c <= '5' && tone == 0) {
            // A digit counts only at the end and without a tone mark. "ma0" and "ma5" both give
            // tone 5, while plain "ma" keeps 0, which matches any tone.
            tone = c == '0' ? 5 : c - '0';
        } else {
            return std::nullopt;
        }
    }
    result.tone = tone;
    if (base.empty() || !syllableNumber(base))
        return std::nullopt;
    return result;
}

NameMatches searchCharacters(const QString &query, qsizetype limit)
{
    std::vector<Candidate> candidates;
    if (const std::optional<RadicalQuery> radical = parseRadical(query)) {
        searchRadical(*radical, candidates);
    } else {
        // These searches do not exclude each other: "ma" is tried as a syllable in both languages
        // and as a word.
        if (const std::optional<PinyinSyllable> pinyin = parsePinyin(query))
            searchMandarin(*pinyin, candidates);
        searchCantonese(query, candidates);
        searchWords(query, candidates);
    }

    // A character found several ways keeps its best place.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        return a.codePoint != b.codePoint ? a.codePoint < b.codePoint : a.key < b.key;
    });
    // unique() keeps the first of equal neighbours, which the sort by code point and then key has
    // made the best one.
    candidates.erase(std::unique(candidates.begin(), candidates.end(),
                                 [](const Candidate &a, const Candidate &b) {
                                     return a.codePoint == b.codePoint;
                                 }),
                     candidates.end());
    // A negative limit becomes 0 before the cast, which would otherwise turn it into a huge
    // number.
    const auto shown = std::min<std::size_t>(candidates.size(), std::size_t(std::max<qsizetype>(limit, 0)));
    std::partial_sort(candidates.begin(), candidates.begin() + std::ptrdiff_t(shown),
                      candidates.end(),
                      [](const Candidate &a, const Candidate &b) { return a.key < b.key; });

    NameMatches matches;
    // The total is taken before the limit applies, so it may exceed the number of code points
    // returned.
    matches.total = qsizetype(candidates.size());
    for (std::size_t i = 0; i < shown; ++i)
        matches.codePoints.append(candidates[i].codePoint);
    return matches;
}

} // namespace lettrino::unicode
