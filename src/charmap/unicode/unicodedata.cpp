/*
 * Answers what a code point is called, which category and block it has and which classes it
 * belongs to, all from static tables. Runs and blocks are found by binary search for the last one
 * starting at or before the code point, so those tables must stay sorted. A name is put together
 * in one of three ways chosen by its run: from stored words, from Hangul jamo, or from a prefix
 * and hexadecimal digits. Most class tests build on generalCategory.
 */
#include "charmap/unicode/unicodedata.h"

#include "charmap/unicode/unicodetables.h"

#include <algorithm>
#include <cstring>

namespace lettrino::unicode {

namespace tables {

// Only the first name of each group has a recorded start; the others are reached by hopping over
// length bytes, fewer than kNameGroup of them. The result points at the length byte, not at the
// first word.
const std::uint8_t *storedName(std::uint32_t number)
{
    const std::uint8_t *p = kNameBytes + kNameGroupStart[number / kNameGroup];
    for (std::uint32_t skip = number % kNameGroup; skip > 0; --skip)
        p += 1 + *p;
    return p;
}

// The jamo short names of the Unicode standard's syllable composition (chapter 3.12).
std::size_t hangulSyllable(char32_t codePoint, char *out)
{
    static constexpr const char *leading[19] = {"G", "GG", "N", "D", "DD", "R", "M",
        "B", "BB", "S", "SS", "", "J", "JJ", "C", "K", "T", "P", "H"};
    static constexpr const char *vowel[21] = {"A", "AE", "YA", "YAE", "EO", "E", "YEO",
        "YE", "O", "WA", "WAE", "OE", "YO", "U", "WEO", "WE", "WI", "YU", "EU", "YI", "I"};
    static constexpr const char *trailing[28] = {"", "G", "GG", "GS", "N", "NJ", "NH",
        "D", "L", "LG", "LM", "LB", "LS", "LT", "LP", "LH", "M", "B", "BS", "S", "SS",
        "NG", "J", "C", "K", "T", "P", "H"};
    // The code point must be a Hangul syllable, since the index is not checked. The trailing jamo
    // varies fastest, then the vowel: U+D55C has index 10588 = 18 * 588 + 0 * 28 + 4, which spells
    // H, A, N.
    const std::uint32_t index = codePoint - kHangulFirst;
    std::size_t length = 0;
    // At most 2 + 3 + 2 = 7 characters are written, without a terminating zero, so callers must
    // use the returned length.
    for (const char *part : {leading[index / (21 * 28)], vowel[index % (21 * 28) / 28],
                             trailing[index % 28]}) {
        while (*part)
            out[length++] = *part++;
    }
    return length;
}

} // namespace tables

namespace {

using namespace tables;

// The run holding the code point, or nullptr for a code point without a name.
const NameRun *findNameRun(char32_t codePoint)
{
    const NameRun *end = kNameRuns + kNameRunCount;
    const NameRun *run = std::upper_bound(kNameRuns, end, codePoint,
        [](char32_t cp, const NameRun &r) { return cp < r.first; });
    if (run == kNameRuns)
        return nullptr;
    --run;
    // The runs leave gaps, so starting before the code point is not enough; the run must also
    // reach it.
    return codePoint <= run->last ? run : nullptr;
}

// Neither checks for room nor terminates; the caller's buffer must be large enough. Returning the
// new end lets calls be chained.
std::size_t append(char *out, std::size_t at, std::string_view text)
{
    std::memcpy(out + at, text.data(), text.size());
    return at + text.size();
}

std::size_t appendHex(char *out, std::size_t at, char32_t value)
{
    char digits[8];
    int count = 0;
    // Digits come out lowest first and are reversed below. At least four are made, so 0x41 becomes
    // 0041, and eight hold any 32-bit value.
    do {
        digits[count++] = "0123456789ABCDEF"[value & 0xF];
        value >>= 4;
    } while (value != 0 || count < 4);
    while (count > 0)
        out[at++] = digits[--count];
    return at;
}

} // namespace

// Returns the length, 0 for a code point without a name, and leaves the buffer unterminated.
std::size_t writeCharacterName(char32_t codePoint, char (&buffer)[kMaxNameLength])
{
    const NameRun *run = findNameRun(codePoint);
    if (!run)
        return 0;
    switch (run->kind) {
    case Stored: {
        // The names of a stored run are numbered in code point order, so the distance from its
        // first code point selects the name.
        const std::uint8_t *p = storedName(run->value + (codePoint - run->first));
        const std::uint8_t *end = p + 1 + *p;
        ++p;
        std::size_t length = 0;
        while (p < end) {
            if (length > 0)
                buffer[length++] = ' ';
            // readWord moves p past the word it reads, which is what brings the loop to end.
            length = append(buffer, length, word(readWord(p)));
        }
        return length;
    }
    case Hangul: {
        const std::size_t length = append(buffer, 0, "HANGUL SYLLABLE ");
        return length + hangulSyllable(codePoint, buffer + length);
    }
    default:
        return appendHex(buffer, append(buffer, 0, kPrefixes[run->value]), codePoint);
    }
}

QString codePointText(char32_t codePoint)
{
    return QStringLiteral("U+%1").arg(static_cast<uint>(codePoint), 4, 16, QLatin1Char('0'))
        .toUpper();
}

QString characterName(char32_t codePoint)
{
    char buffer[kMaxNameLength];
    const std::size_t length = writeCharacterName(codePoint, buffer);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(length));
}

QChar::Category generalCategory(char32_t codePoint)
{
    if (codePoint > kLastCodePoint)
        return QChar::Other_NotAssigned;
    // A run packs its first code point above five bits of category. Filling those bits in the key
    // makes a run that starts exactly here count as not after it: for U+0041 the key is 0x83F and
    // an Lu run starting there is 0x82E. Stepping back without a check requires the first run to
    // start at 0.
    const std::uint32_t key = (static_cast<std::uint32_t>(codePoint) << 5) | 0x1F;
    const std::uint32_t *run =
        std::upper_bound(kCategoryRuns, kCategoryRuns + kCategoryRunCount, key) - 1;
    return static_cast<QChar::Category>(*run & 0x1F);
}

QLatin1String categoryCode(QChar::Category category)
{
    // Two letters per category in the order of QChar::Category, so Letter_Uppercase, 14, is found
    // at offset 28. The terminating zero makes the size odd, and the division by 2 below drops it.
    static constexpr char codes[] = "MnMcMeNdNlNoZsZlZpCcCfCsCoCnLuLlLtLmLoPcPdPsPePiPfPoSmScSkSo";
    const int index = static_cast<int>(category);
    if (index < 0 || index >= static_cast<int>(sizeof codes / 2))
        return QLatin1String();
    return QLatin1String(codes + 2 * index, 2);
}

QLatin1String blockName(char32_t codePoint)
{
    const Block *end = kBlocks + kBlockCount;
    const Block *block = std::upper_bound(kBlocks, end, codePoint,
        [](char32_t cp, const Block &b) { return cp < b.first; });
    if (block == kBlocks || codePoint > (--block)->last)
        return QLatin1String();
    // A view into the static name text, which has no zero between names, hence the explicit
    // length.
    return QLatin1String(kBlockNames + block->nameStart,
                         static_cast<qsizetype>(block->nameEnd - block->nameStart));
}

std::size_t blockCount()
{
    return kBlockCount;
}

// The index must be below blockCount(); it is not checked.
BlockRange blockAt(std::size_t index)
{
    const Block &b = kBlocks[index];
    return {b.first, b.last,
            QLatin1String(kBlockNames + b.nameStart, static_cast<qsizetype>(b.nameEnd - b.nameStart))};
}

bool isNoncharacter(char32_t codePoint)
{
    // The mask ignores the plane and the last bit, so it catches the final two code points of
    // every plane, such as U+FFFE and U+1FFFF. The upper limit keeps out values like 0x11FFFE,
    // which fit the mask too.
    return codePoint <= kLastCodePoint
        && ((codePoint >= 0xFDD0 && codePoint <= 0xFDEF) || (codePoint & 0xFFFE) == 0xFFFE);
}

bool isPrivateUse(char32_t codePoint)
{
    return generalCategory(codePoint) == QChar::Other_PrivateUse;
}

bool isSurrogate(char32_t codePoint)
{
    return codePoint >= 0xD800 && codePoint <= 0xDFFF;
}

bool isUnassigned(char32_t codePoint)
{
    // Noncharacters and values beyond the range also have the category Cn, so both are ruled out
    // separately.
    return codePoint <= kLastCodePoint && !isNoncharacter(codePoint)
        && generalCategory(codePoint) == QChar::Other_NotAssigned;
}

bool isCombiningMark(char32_t codePoint)
{
    switch (generalCategory(codePoint)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

// Spaces do not count as graphic, but combining marks do. Values beyond U+10FFFF come back as not
// assigned and so give false.
bool isGraphic(char32_t codePoint)
{
    switch (generalCategory(codePoint)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        return true;
    }
}

QLatin1String unicodeVersion()
{
    return QLatin1String(kUnicodeVersion);
}

std::size_t tableBytes()
{
    std::size_t prefixBytes = kPrefixCount * sizeof(const char *);
    for (std::size_t i = 0; i < kPrefixCount; ++i)
        prefixBytes += std::strlen(kPrefixes[i]) + 1;
    // The last entry of kWordStart is the length of all the word text, and the last block's
    // nameEnd that of the block names, which holds while the names are stored in block order. The
    // number of group starts is rounded up for a last group that is not full.
    return kWordStart[kWordCount] + 1 + (kWordCount + 1) * sizeof(std::uint32_t)
        + kNameBytesSize
        + (kStoredNameCount + kNameGroup - 1) / kNameGroup * sizeof(std::uint32_t)
        + prefixBytes + kNameRunCount * sizeof(NameRun)
        + kCategoryRunCount * sizeof(std::uint32_t) + kBlockCount * sizeof(Block)
        + kBlocks[kBlockCount - 1].nameEnd + 1;
}

} // namespace lettrino::unicode
