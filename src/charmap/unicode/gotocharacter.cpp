/*
 * Reads typed text as a code point, a search or a refusal, and places a code point in a grid of 16
 * by 16 cells. parseGoTo tries the narrowest meaning first and falls back to searchCharacters, so
 * the order of its tests decides what ambiguous text means. Every code point it accepts passes
 * through codePointResult, which turns surrogates away however they were written. goToTarget
 * repeats the range checks itself, because it can be called with a value that never went through
 * parseGoTo.
 */
#include "charmap/unicode/gotocharacter.h"

#include "charmap/unicode/charactersearch.h"
#include "charmap/unicode/unicodedata.h"

#include <utility>

namespace lettrino::unicode {

namespace {

GoToResult refused(const QString &message)
{
    GoToResult result;
    result.kind = GoToResult::Kind::Refused;
    result.message = message;
    return result;
}

GoToResult surrogateRefused(char32_t codePoint)
{
    return refused(QStringLiteral("%1 是代理码位（U+D800 到 U+DFFF 之间），不能单独显示。")
                       .arg(codePointText(codePoint)));
}

GoToResult codePointResult(char32_t codePoint)
{
    if (isSurrogate(codePoint))
        return surrogateRefused(codePoint);
    GoToResult result;
    result.kind = GoToResult::Kind::CodePoint;
    result.codePoint = codePoint;
    return result;
}

// The one code point of text, if it holds exactly one: a single unit or a surrogate pair.
// A lone surrogate unit counts, so that it is refused rather than searched for.
std::optional<char32_t> singleCodePoint(const QString &text)
{
    if (text.size() == 1)
        return text.at(0).unicode();
    if (text.size() == 2 && text.at(0).isHighSurrogate() && text.at(1).isLowSurrogate())
        return QChar::surrogateToUcs4(text.at(0), text.at(1));
    return std::nullopt;
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// Hexadecimal digits to a code point. Stops counting past U+10FFFF, so that no number of
// digits can overflow.
std::optional<char32_t> parseHex(QStringView digits, bool &tooLarge)
{
    tooLarge = false;
    // Reached for a bare prefix such as "U+", which is then refused as not being a number.
    if (digits.isEmpty())
        return std::nullopt;
    char32_t value = 0;
    for (QChar c : digits) {
        const int digit = hexValue(c);
        if (digit < 0)
            return std::nullopt;
        // Once too large, value stays put but the loop goes on, so that a later letter such as G
        // still makes the text no number at all. The value multiplied is at most 0x10FFFF, so the
        // product fits in 32 bits: "110000" goes from 0x11000 to 0x110000 and sets the flag.
        if (!tooLarge) {
            value = value * 16 + static_cast<char32_t>(digit);
            tooLarge = value > kLastCodePoint;
        }
    }
    return value;
}

GoToResult hexResult(const QString &typed, QStringView digits)
{
    bool tooLarge = false;
    const std::optional<char32_t> value = parseHex(digits, tooLarge);
    if (!value)
        return refused(QStringLiteral("“%1”不是码位：前缀后面应是十六进制数字（0–9、A–F），"
                                      "例如 U+4E00 或 0x1F600。")
                           .arg(typed));
    if (tooLarge)
        return refused(QStringLiteral("“%1”超出了 Unicode 的范围，最大的码位是 U+10FFFF。")
                           .arg(typed));
    return codePointResult(*value);
}

// True also for empty text, which parseGoTo has already handled; hasDecimalDigit means something
// only when the result is true.
bool isHex(const QString &text, bool &hasDecimalDigit)
{
    hasDecimalDigit = false;
    for (QChar c : text) {
        if (hexValue(c) < 0)
            return false;
        hasDecimalDigit = hasDecimalDigit || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    }
    return true;
}

GoToResult matchesResult(NameMatches matches)
{
    GoToResult result;
    result.kind = GoToResult::Kind::Matches;
    result.matches = std::move(matches);
    return result;
}

} // namespace

GoToResult parseGoTo(const QString &input, qsizetype limit)
{
    // A pasted space or ideographic space is a character too, so look before trimming.
    if (const std::optional<char32_t> one = singleCodePoint(input))
        return codePointResult(*one);

    const QString text = input.trimmed();
    if (text.isEmpty())
        return GoToResult();
    if (const std::optional<char32_t> one = singleCodePoint(text))
        return codePointResult(*one);

    // Both prefixes are two units long, which is what mid(2) relies on.
    if (text.startsWith(QLatin1String("U+"), Qt::CaseInsensitive)
        || text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        return hexResult(text, QStringView(text).mid(2));
    bool hasDecimalDigit = false;
    if (isHex(text, hasDecimalDigit)) {
        if (hasDecimalDigit)
            return hexResult(text, text);
        // Letters alone may be a word ("face", "bead") or a code point ("FFFE").
        NameMatches matches = searchCharacters(text, limit);
        // The total decides, not the list, which a limit of 0 would leave empty. Without matches,
        // letters too large for a code point, such as "ABCDEFAB", end in a refusal.
        return matches.total > 0 ? matchesResult(std::move(matches)) : hexResult(text, text);
    }
    return matchesResult(searchCharacters(text, limit));
}

std::optional<GoToTarget> goToTarget(char32_t codePoint)
{
    if (codePoint > kLastCodePoint || isSurrogate(codePoint))
        return std::nullopt;
    GoToTarget target;
    // Clearing the low byte gives the page: U+4E2D is on page 0x4E00, row 1 + 2 = 3, column 1 + 13
    // = 14.
    target.pageBase = static_cast<std::int32_t>(codePoint & ~char32_t(0xFF));
    target.row = 1 + static_cast<int>((codePoint >> 4) & 0xF);
    target.column = 1 + static_cast<int>(codePoint & 0xF);
    return target;
}

} // namespace lettrino::unicode
