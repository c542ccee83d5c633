/*
 * Gathers what Unicode and the grid font say about one code point into a plain value, then words
 * that value for display. The of() functions classify the code point first, because the kind
 * decides which fields can be filled; a field that does not apply stays empty. The text methods
 * read only the stored fields and treat an empty one as nothing to say, so they need neither the
 * font nor the Unicode tables again.
 */
#include "charmap/characters/characterdetails.h"

#include "charmap/characters/cellcoverage.h"
#include "charmap/unicode/unicodedata.h"

#include <cstdint>

namespace lettrino {

namespace {

// The width is a minimum, padded with zeros: 0xA at width 2 gives "0A", while a longer value keeps
// all its digits.
QString hex(std::uint32_t value, int width)
{
    return QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0')).toUpper();
}

QString utf8Bytes(char32_t cp)
{
    const QByteArray bytes = QString::fromUcs4(&cp, 1).toUtf8();
    QStringList parts;
    // Where char is signed, the byte E4 is negative and would widen to FFFFFFE4; the cast to
    // uint8_t keeps it at two digits.
    for (const char byte : bytes)
        parts << hex(std::uint8_t(byte), 2);
    return parts.join(QLatin1Char(' '));
}

QString utf16Units(char32_t cp)
{
    // Surrogates lie below 0x10000 too, so a lone one comes out as its own four digits.
    if (cp < 0x10000)
        return hex(cp, 4);
    return hex(QChar::highSurrogate(cp), 4) + QLatin1Char(' ') + hex(QChar::lowSurrogate(cp), 4);
}

CharacterDetails::Kind kindOf(char32_t cp)
{
    using Kind = CharacterDetails::Kind;
    // The order matters. The range test comes first, so the later tests see only values inside the
    // code space. Unicode gives noncharacters the same general category as unassigned code points
    // (Cn), so U+FFFE has to be caught before the unassigned test.
    if (cp > unicode::kLastCodePoint)
        return Kind::OutOfRange;
    if (unicode::isSurrogate(cp))
        return Kind::Surrogate;
    if (unicode::isNoncharacter(cp))
        return Kind::Noncharacter;
    if (unicode::isPrivateUse(cp))
        return Kind::PrivateUse;
    if (unicode::isUnassigned(cp))
        return Kind::Unassigned;
    return Kind::Character;
}

} // namespace

QString categoryTerm(QChar::Category category)
{
    // There is no default label, so a compiler that checks enum switches can point out a category
    // added to QChar. A value outside the enum falls through to the empty string.
    switch (category) {
    case QChar::Letter_Uppercase: return QStringLiteral("大写字母");
    case QChar::Letter_Lowercase: return QStringLiteral("小写字母");
    case QChar::Letter_Titlecase: return QStringLiteral("首字母大写字母");
    case QChar::Letter_Modifier: return QStringLiteral("修饰字母");
    case QChar::Letter_Other: return QStringLiteral("其他字母");
    case QChar::Mark_NonSpacing: return QStringLiteral("非间距组合标记");
    case QChar::Mark_SpacingCombining: return QStringLiteral("间距组合标记");
    case QChar::Mark_Enclosing: return QStringLiteral("封闭组合标记");
    case QChar::Number_DecimalDigit: return QStringLiteral("十进制数字");
    case QChar::Number_Letter: return QStringLiteral("字母数字");
    case QChar::Number_Other: return QStringLiteral("其他数字");
    case QChar::Punctuation_Connector: return QStringLiteral("连接标点");
    case QChar::Punctuation_Dash: return QStringLiteral("破折号标点");
    case QChar::Punctuation_Open: return QStringLiteral("开标点");
    case QChar::Punctuation_Close: return QStringLiteral("闭标点");
    case QChar::Punctuation_InitialQuote: return QStringLiteral("起始引号");
    case QChar::Punctuation_FinalQuote: return QStringLiteral("结束引号");
    case QChar::Punctuation_Other: return QStringLiteral("其他标点");
    case QChar::Symbol_Math: return QStringLiteral("数学符号");
    case QChar::Symbol_Currency: return QStringLiteral("货币符号");
    case QChar::Symbol_Modifier: return QStringLiteral("修饰符号");
    case QChar::Symbol_Other: return QStringLiteral("其他符号");
    case QChar::Separator_Space: return QStringLiteral("空格分隔符");
    case QChar::Separator_Line: return QStringLiteral("行分隔符");
    case QChar::Separator_Paragraph: return QStringLiteral("段分隔符");
    case QChar::Other_Control: return QStringLiteral("控制字符");
    case QChar::Other_Format: return QStringLiteral("格式字符");
    case QChar::Other_Surrogate: return QStringLiteral("代理码位");
    case QChar::Other_PrivateUse: return QStringLiteral("私用");
    case QChar::Other_NotAssigned: return QStringLiteral("未分配");
    }
    return {};
}

CharacterDetails CharacterDetails::of(char32_t codePoint, const QFont &gridFont)
{
    return of(codePoint, CellCoverage(gridFont));
}

CharacterDetails CharacterDetails::of(char32_t codePoint, const CellCoverage &coverage)
{
    CharacterDetails d;
    d.codePoint = codePoint;
    d.kind = kindOf(codePoint);
    d.codePointText = unicode::codePointText(codePoint);
    // The remaining fields keep their defaults: empty texts and no glyph. This also keeps the
    // encoding helpers from getting a value that UTF-8 and UTF-16 cannot express.
    if (d.kind == Kind::OutOfRange)
        return d;
    d.name = unicode::characterName(codePoint);
    d.block = unicode::blockName(codePoint);
    const QChar::Category category = unicode::generalCategory(codePoint);
    d.categoryCode = unicode::categoryCode(category);
    // The qualification is needed: inside this member function the plain name finds the QString
    // field categoryTerm, which hides the free function.
    d.categoryTerm = lettrino::categoryTerm(category);
    // A lone surrogate has no UTF-8 form; in UTF-16 it is its own unit.
    if (d.kind != Kind::Surrogate)
        d.utf8 = utf8Bytes(codePoint);
    d.utf16 = utf16Units(codePoint);
    d.hasGlyph = coverage.hasGlyph(codePoint);
    return d;
}

QString CharacterDetails::kindText() const
{
    switch (kind) {
    // Empty on purpose: title() then moves on to the category, and lines() adds no kind line.
    case Kind::Character: return {};
    case Kind::Unassigned: return QStringLiteral("未分配的码位");
    case Kind::Noncharacter: return QStringLiteral("非字符");
    case Kind::PrivateUse: return QStringLiteral("私用区字符");
    case Kind::Surrogate: return QStringLiteral("代理码位，不单独表示字符");
    case Kind::OutOfRange: return QStringLiteral("超出 Unicode 范围的值");
    }
    return {};
}

QStringList CharacterDetails::lines() const
{
    // The code point text is added unconditionally, the rest only when present. A value beyond
    // U+10FFFF therefore yields three lines: its number, its kind and the missing-glyph note.
    QStringList lines{codePointText};
    if (!name.isEmpty())
        lines << name;
    if (!kindText().isEmpty())
        lines << kindText();
    if (!block.isEmpty())
        lines << QStringLiteral("区块：") + block;
    if (!categoryCode.isEmpty())
        lines << QStringLiteral("类别：%1（%2）").arg(categoryCode, categoryTerm);
    if (!utf8.isEmpty())
        lines << QStringLiteral("UTF-8：") + utf8;
    if (!utf16.isEmpty())
        lines << QStringLiteral("UTF-16：") + utf16;
    // Surrogates get this line with every font, since CellCoverage::hasGlyph() refuses them.
    if (!hasGlyph)
        lines << QStringLiteral("此字体没有这个字符的字形");
    return lines;
}

QString CharacterDetails::title() const
{
    if (!name.isEmpty())
        return name;
    // The kind goes before the category because it says more: an unnamed private-use code point
    // has both, and "私用区字符" wins over "私用". An unnamed control character has no kind text and
    // falls to its category.
    if (!kindText().isEmpty())
        return kindText();
    return categoryTerm;
}

QString CharacterDetails::accessibleDescription() const
{
    const QString what = title();
    // With an empty title, as in a default-constructed value, the separating space is left out
    // too.
    return what.isEmpty() ? codePointText : codePointText + QLatin1Char(' ') + what;
}

} // namespace lettrino
