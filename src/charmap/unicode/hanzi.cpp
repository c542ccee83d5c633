/*
 * Looks up ideographs in sorted static tables and works out GB 18030 codes. For hanzi(), record()
 * finds the fixed-size entry, parts() splits the variable-length bytes it points to, and the
 * pieces are then converted into a Hanzi. The GB 18030 path is separate: it uses a two-byte table,
 * then runs of four-byte codes, and plain arithmetic beyond the BMP. The binary searches need
 * their tables in ascending order.
 */
#include "charmap/unicode/hanzi.h"

#include "charmap/unicode/unihantables.h"
#include "charmap/unicode/unihan.h"

#include <algorithm>

namespace lettrino::unicode {

namespace unihan {

const Record *record(char32_t codePoint)
{
    const Run *end = kRuns + kRunCount;
    const Run *run = std::upper_bound(kRuns, end, codePoint,
        [](char32_t cp, const Run &r) { return cp < r.first; });
    // The search stops at the first run starting after the code point, so the run before it is the
    // only candidate. The test against kRuns must come first, or the decrement would step before
    // the array.
    if (run == kRuns || codePoint > (--run)->last)
        return nullptr;
    const Record *r = kRecords + run->index + (codePoint - run->first);
    // The runs bridge short gaps with empty records.
    return r->data == 0 && r->radical == 0 && r->strokes == 0 && r->gb2312 == 0 && r->big5 == 0
            && r->tgh == 0
        ? nullptr
        : r;
}

// The fields lie one after another without an index, so each length must be read before the next
// field can be found; the reading order is the storage format. The results point into kStream and
// copy nothing.
RecordParts parts(const Record &record)
{
    RecordParts p;
    const std::uint8_t *s = kStream + record.data;
    p.syllableCount = *s++;
    p.syllables = s;
    s += 2 * p.syllableCount;
    p.cantoneseLength = *s++;
    p.cantonese = reinterpret_cast<const char *>(s);
    s += p.cantoneseLength;
    // The low byte comes first: 0x2C 0x01 is a length of 300.
    p.definitionLength = std::size_t(s[0]) | std::size_t(s[1]) << 8;
    s += 2;
    p.definition = reinterpret_cast<const char *>(s);
    s += p.definitionLength;
    p.simplifiedCount = *s++;
    p.simplified = s;
    s += 3 * p.simplifiedCount;
    p.traditionalCount = *s++;
    p.traditional = s;
    return p;
}

std::string_view syllable(std::size_t number)
{
    // The end is the start of the next syllable, so kSyllableStart needs one entry more than there
    // are syllables.
    return {reinterpret_cast<const char *>(kSyllableText) + kSyllableStart[number],
            std::size_t(kSyllableStart[number + 1] - kSyllableStart[number])};
}

QString markedSyllable(std::uint16_t code)
{
    const std::uint16_t *end = kMarkedCode + kMarkedCount;
    const std::uint16_t *at = std::lower_bound(kMarkedCode, end, code);
    // lower_bound also stops at the next larger code, so equality must be checked; an unknown code
    // gives an empty string.
    if (at == end || *at != code)
        return {};
    const std::size_t i = std::size_t(at - kMarkedCode);
    return QString::fromUtf8(reinterpret_cast<const char *>(kMarkedText) + kMarkedStart[i],
                             kMarkedStart[i + 1] - kMarkedStart[i]);
}

} // namespace unihan

namespace {

using namespace unihan;

QList<char32_t> codePoints(const std::uint8_t *p, std::size_t count)
{
    QList<char32_t> list;
    // Three bytes each, lowest first: 2D 4E 00 is U+4E2D.
    for (std::size_t i = 0; i < count; ++i, p += 3)
        list.append(char32_t(p[0]) | char32_t(p[1]) << 8 | char32_t(p[2]) << 16);
    return list;
}

QByteArray twoBytes(std::uint16_t code)
{
    // Zero marks a character outside the set. Other codes are split high byte first, 0xD6D0 into
    // D6 D0.
    if (code == 0)
        return {};
    const char bytes[2] = {char(code >> 8), char(code & 0xFF)};
    return QByteArray(bytes, 2);
}

} // namespace

int Hanzi::generalStandardLevel() const
{
    if (generalStandardNumber <= 0)
        return 0;
    return generalStandardNumber <= 3500 ? 1 : generalStandardNumber <= 6500 ? 2 : 3;
}

std::optional<Hanzi> hanzi(char32_t codePoint)
{
    const Record *r = record(codePoint);
    if (!r)
        return std::nullopt;
    const RecordParts p = parts(*r);
    Hanzi h;
    for (std::size_t i = 0; i < p.syllableCount; ++i)
        h.mandarin << markedSyllable(p.syllableCode(i));
    h.cantonese = QString::fromLatin1(p.cantonese, qsizetype(p.cantoneseLength));
    h.definition = QString::fromUtf8(p.definition, qsizetype(p.definitionLength));
    h.radical = r->radical;
    h.simplifiedRadical = r->radicalFlags != 0;
    // Each radical has two neighbouring entries, the full form and then the simplified one:
    // radical 120 uses 240 and 241.
    if (r->radical > 0)
        h.radicalCharacter = kRadicalIdeograph[r->radical * 2 + (h.simplifiedRadical ? 1 : 0)];
    // Without an entry for the simplified form the full one stands in, while simplifiedRadical
    // stays true.
    if (h.radicalCharacter == 0 && r->radical > 0)
        h.radicalCharacter = kRadicalIdeograph[r->radical * 2];
    h.residualStrokes = r->residual;
    h.totalStrokes = r->strokes;
    h.simplified = codePoints(p.simplified, p.simplifiedCount);
    h.traditional = codePoints(p.traditional, p.traditionalCount);
    h.gb2312 = twoBytes(r->gb2312);
    h.big5 = twoBytes(r->big5);
    h.generalStandardNumber = r->tgh;
    h.frequency = r->frequency;
    return h;
}

QByteArray gb18030Bytes(char32_t codePoint)
{
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return {};
    if (codePoint < 0x80)
        return QByteArray(1, char(codePoint));
    std::uint32_t linear = 0;
    if (codePoint >= 0x10000) {
        // Beyond the BMP the four-byte codes run on without gaps from 0x90308130.
        linear = 189000 + (codePoint - 0x10000);
    } else {
        const std::uint16_t *end = kGbTwoByteCodePoint + kGbTwoByteCount;
        const std::uint16_t *at = std::lower_bound(kGbTwoByteCodePoint, end, codePoint);
        // The two-byte codes and their code points are parallel arrays, so the position found in
        // one indexes the other.
        if (at != end && *at == codePoint)
            return twoBytes(kGbTwoByteCode[at - kGbTwoByteCodePoint]);
        const GbRun *runEnd = kGbFourByteRuns + kGbFourByteRunCount;
        const GbRun *run = std::upper_bound(kGbFourByteRuns, runEnd, codePoint,
            [](char32_t cp, const GbRun &r) { return cp < r.first; });
        if (run == kGbFourByteRuns || codePoint > (--run)->last)
            return {};
        linear = run->linear + (codePoint - run->first);
    }
    // Splits linear into digits of base 10, 126 and 10 below the first byte, whose step is 10 *
    // 126 * 10 = 12600. U+1F600 has linear 251976, which gives 19, 9, 123 and 6, so the bytes are
    // 94 39 FC 36.
    const char bytes[4] = {char(0x81 + linear / 12600), char(0x30 + linear / 1260 % 10),
                           char(0x81 + linear / 10 % 126), char(0x30 + linear % 10)};
    return QByteArray(bytes, 4);
}

QString hexBytes(const QByteArray &bytes)
{
    QStringList parts;
    // The cast to an unsigned byte comes first because char may be signed, and D6 would otherwise
    // widen to FFFFFFD6.
    for (const char byte : bytes)
        parts << QStringLiteral("%1").arg(uint(std::uint8_t(byte)), 2, 16, QLatin1Char('0')).toUpper();
    return parts.join(QLatin1Char(' '));
}

} // namespace lettrino::unicode
