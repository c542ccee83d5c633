/*
 * Collects the facts about one code point into a plain value and renders that value as text. The
 * of() overloads fill it from the Unicode lookups and the font's coverage, and the text methods
 * then work from the filled fields. detailLines() decides which lines exist and in what order;
 * lines() and linesHtml() differ only in how they write them, so plain and rich text stay in step.
 * title() is the fallback that summary() and accessibleDescription() build on. linkTarget() reads
 * back the targets linesHtml() writes, so both must keep to the same "U+" form.
 */
#include "charmap/characters/characterdetails.h"

#include "charmap/characters/cellcoverage.h"
#include "charmap/unicode/unicodedata.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace lettrino {

namespace {

// The width is a minimum filled with zeros: 0xA at width 2 gives "0A", while a longer value keeps
// all its digits.
QString hex(std::uint32_t value, int width)
{
    return QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0')).toUpper();
}

QString utf8Bytes(char32_t cp)
{
    const QByteArray bytes = QString::fromUcs4(&cp, 1).toUtf8();
    QStringList parts;
    // char may be signed, so each byte passes through uint8_t first; otherwise 0xE4 would widen to
    // FFFFFFE4 instead of printing as "E4".
    for (const char byte : bytes)
        parts << hex(std::uint8_t(byte), 2);
    return parts.join(QLatin1Char(' '));
}

QString utf16Units(char32_t cp)
{
    // A surrogate also takes this branch and prints as its own single unit; only values from
    // 0x10000 up are split, so U+1F600 gives "D83D DE00".
    if (cp < 0x10000)
        return hex(cp, 4);
    return hex(QChar::highSurrogate(cp), 4) + QLatin1Char(' ') + hex(QChar::lowSurrogate(cp), 4);
}

// The order of the tests matters. The range check comes first so that the others see only real
// code points, and noncharacters are asked before unassigned ones because Unicode gives both the
// category Cn.
CharacterDetails::Kind kindOf(char32_t cp)
{
    using Kind = CharacterDetails::Kind;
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

QString levelText(int level)
{
    switch (level) {
    case 1: return QStringLiteral("一级");
    case 2: return QStringLiteral("二级");
    case 3: return QStringLiteral("三级");
    default: return {};
    }
}

// One line of the details: its text, and the characters in it that are links.
struct Line {
    QString label;
    QString text;
    QList<char32_t> links; // shown as "龙" or "U+039B Λ" after the label
};

QString characterText(char32_t cp)
{
    return QString::fromUcs4(&cp, 1);
}

// Builds the lines in display order for both renderers. A line carries either text or links, not
// both, and a fact that is empty yields no line, so callers need not check for missing data.
std::vector<Line> detailLines(const CharacterDetails &d)
{
    using namespace unicode;
    std::vector<Line> lines;
    const auto add = [&lines](const QString &label, const QString &text) {
        if (!text.isEmpty())
            lines.push_back({label, text, {}});
    };
    const auto addLinks = [&lines](const QString &label, const QList<char32_t> &links) {
        if (!links.isEmpty())
            lines.push_back({label, QString(), links});
    };
    add(QString(), d.codePointText);
    add(QString(), d.name);
    add(QString(), d.kindText());
    if (d.hanzi) {
        const Hanzi &h = *d.hanzi;
        add(QStringLiteral("拼音："), h.mandarin.join(QStringLiteral("、")));
        add(QStringLiteral("粤语："), h.cantonese);
        add(QStringLiteral("释义："), h.definition);
        // Zero stands for no radical data and suppresses the line. The apostrophe marks the
        // simplified form of a radical: radical 9 with 2 further strokes reads "9 + 2 画", its
        // simplified form "9' + 2 画".
        if (h.radical > 0)
            add(QStringLiteral("部首："),
                QStringLiteral("%1 %2%3 + %4 画")
                    .arg(characterText(h.radicalCharacter))
                    .arg(h.radical)
                    .arg(h.simplifiedRadical ? QStringLiteral("'") : QString())
                    .arg(h.residualStrokes));
        if (h.totalStrokes > 0)
            add(QStringLiteral("总笔画："), QString::number(h.totalStrokes));
        addLinks(QStringLiteral("简体："), h.simplified);
        addLinks(QStringLiteral("繁体："), h.traditional);
        if (h.generalStandardLevel() > 0)
            add(QStringLiteral("通用规范汉字："), QStringLiteral("%1（第 %2 号）")
                                                      .arg(levelText(h.generalStandardLevel()))
                                                      .arg(h.generalStandardNumber));
    }
    add(QStringLiteral("别名："), d.notes.aliases.join(QStringLiteral("、")));
    add(QStringLiteral("又称："), d.notes.alsoKnownAs.join(QStringLiteral("、")));
    addLinks(QStringLiteral("参见："), d.notes.seeAlso);
    add(QStringLiteral("区块："), d.block);
    if (!d.categoryCode.isEmpty())
        add(QStringLiteral("类别："), QStringLiteral("%1（%2）").arg(d.categoryCode, d.categoryTerm));
    add(QStringLiteral("Unicode 版本："), d.age);
    add(QStringLiteral("UTF-8："), d.utf8);
    add(QStringLiteral("UTF-16："), d.utf16);
    // GB 2312 and Big5 come from the ideograph data while GB 18030 applies to other characters
    // too, so the test for hanzi is made twice to keep the three codes together.
    if (d.hanzi)
        add(QStringLiteral("GB 2312："), hexBytes(d.hanzi->gb2312));
    add(QStringLiteral("GB 18030："), d.gb18030);
    if (d.hanzi)
        add(QStringLiteral("Big5："), hexBytes(d.hanzi->big5));
    // This also appears for a value beyond U+10FFFF, because of() returns before it sets hasGlyph
    // and the default is false.
    if (!d.hasGlyph)
        add(QString(), QStringLiteral("此字体没有这个字符的字形"));
    return lines;
}

// A linked character: an ideograph stands alone, anything else with its code point.
QString linkText(char32_t cp, bool ideograph)
{
    // The flag describes the character whose details are shown, not cp itself: both callers pass
    // hanzi.has_value(), so all links of one popup have the same form.
    return ideograph ? characterText(cp)
                     : unicode::codePointText(cp) + QLatin1Char(' ') + characterText(cp);
}

} // namespace

QString categoryTerm(QChar::Category category)
{
    // Without a default label, a compiler that checks switches over enums can report a category
    // missing here; a value outside the enum falls through to the empty string.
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
    // The temporary coverage lives until the call returns, and the result keeps no reference to
    // it. Its page answers are lost with it, so a loop over many code points should hold one
    // CellCoverage and use the other overload.
    return of(codePoint, CellCoverage(gridFont));
}

CharacterDetails CharacterDetails::of(char32_t codePoint, const CellCoverage &coverage)
{
    CharacterDetails d;
    d.codePoint = codePoint;
    d.kind = kindOf(codePoint);
    d.codePointText = unicode::codePointText(codePoint);
    // Number, kind and text are already set, so such a value can still be described. Returning
    // here keeps it away from the encoders below, which expect a real code point.
    if (d.kind == Kind::OutOfRange)
        return d;
    d.name = unicode::characterName(codePoint);
    d.block = unicode::blockName(codePoint);
    const QChar::Category category = unicode::generalCategory(codePoint);
    d.categoryCode = unicode::categoryCode(category);
    // The qualification is needed: inside the struct the plain name finds the data member
    // categoryTerm, not the free function.
    d.categoryTerm = lettrino::categoryTerm(category);
    // A lone surrogate has no UTF-8 form; in UTF-16 it is its own unit.
    if (d.kind != Kind::Surrogate)
        d.utf8 = utf8Bytes(codePoint);
    d.utf16 = utf16Units(codePoint);
    d.hasGlyph = coverage.hasGlyph(codePoint);
    // GB 18030 maps every code point, but a code for no character tells nobody anything.
    if (d.kind == Kind::Character || d.kind == Kind::PrivateUse)
        d.gb18030 = unicode::hexBytes(unicode::gb18030Bytes(codePoint));
    d.age = unicode::unicodeAge(codePoint);
    d.notes = unicode::characterNotes(codePoint);
    d.hanzi = unicode::hanzi(codePoint);
    return d;
}

// An assigned character gives an empty string on purpose: detailLines() then drops the line, and
// title() moves on to the category.
QString CharacterDetails::kindText() const
{
    switch (kind) {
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
    QStringList result;
    for (const Line &line : detailLines(*this)) {
        QStringList links;
        for (const char32_t cp : line.links)
            links << linkText(cp, hanzi.has_value());
        // Label, text and links can simply be joined, since the unused parts of a line are empty.
        result << line.label + line.text + links.join(QStringLiteral("、"));
    }
    return result;
}

QString CharacterDetails::linesHtml() const
{
    QStringList result;
    for (const Line &line : detailLines(*this)) {
        QStringList links;
        // The visible text is escaped because a linked character may itself be "<" or "&". Both
        // values go into one arg() call, so a "%" in the first is not taken for a placeholder.
        for (const char32_t cp : line.links)
            links << QStringLiteral("<a href=\"%1\">%2</a>")
                         .arg(unicode::codePointText(cp), linkText(cp, hanzi.has_value()).toHtmlEscaped());
        // Only label and text are escaped here; the links are already markup, and escaping them
        // again would show their tags as text.
        result << (line.label + line.text).toHtmlEscaped() + links.join(QStringLiteral("、"));
    }
    return result.join(QStringLiteral("<br>"));
}

std::optional<char32_t> CharacterDetails::linkTarget(const QString &link)
{
    if (!link.startsWith(QLatin1String("U+")))
        return std::nullopt;
    bool ok = false;
    const uint value = QStringView(link).mid(2).toUInt(&ok, 16);
    // A bare "U+", non-hexadecimal digits or a number too large for uint clear ok; the second test
    // rejects values that parse but lie beyond U+10FFFF. "U+9F99" yields 0x9F99.
    if (!ok || value > unicode::kLastCodePoint)
        return std::nullopt;
    return char32_t(value);
}

QString CharacterDetails::summary() const
{
    // Ideograph data with neither readings nor a definition, for example only stroke counts, says
    // too little for a list, so the title is used. Past this point at least one of the two is
    // present.
    if (!hanzi || (hanzi->mandarin.isEmpty() && hanzi->definition.isEmpty()))
        return title();
    const QString readings = hanzi->mandarin.join(QStringLiteral(", "));
    if (hanzi->definition.isEmpty())
        return readings;
    if (readings.isEmpty())
        return hanzi->definition;
    return readings + QStringLiteral("：") + hanzi->definition;
}

// Tries name, then kind, then category. A tab has no name and is an assigned character, so it ends
// at its category, "控制字符"; a private use code point without a name stops at its kind.
QString CharacterDetails::title() const
{
    if (!name.isEmpty())
        return name;
    if (!kindText().isEmpty())
        return kindText();
    return categoryTerm;
}

QString CharacterDetails::accessibleDescription() const
{
    const QString what = title();
    // An empty title, as in a default-constructed value, leaves the number alone without a
    // trailing space.
    return what.isEmpty() ? codePointText : codePointText + QLatin1Char(' ') + what;
}

} // namespace lettrino
