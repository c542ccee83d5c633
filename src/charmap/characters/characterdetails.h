#pragma once

// What the program tells about one code point: its number, name, block, category, code
// units and whether the grid font has a glyph for it; for an ideograph its readings,
// meaning, radical, strokes, variants and Chinese codes; for other characters their
// aliases and notes. No widgets: the popup, the grid's accessible descriptions and the
// tests read the same value.

#include "charmap/unicode/characternotes.h"
#include "charmap/unicode/hanzi.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>

namespace lettrino {

class CellCoverage;

struct CharacterDetails {
    enum class Kind {
        Character,    // an assigned character, controls included
        Unassigned,   // no character yet
        Noncharacter, // kept out of interchange for good (U+FFFE, U+FDD0)
        PrivateUse,   // meaning agreed privately
        Surrogate,    // half of a UTF-16 pair, no character alone
        OutOfRange    // beyond U+10FFFF
    };

    char32_t codePoint = 0;
    Kind kind = Kind::Character;
    QString codePointText; // "U+4E00", at least four digits
    QString name;          // "CJK UNIFIED IDEOGRAPH-4E00"; empty where Unicode gives none
    QString block;         // "CJK Unified Ideographs"; empty outside every block
    QString categoryCode;  // "Lo"
    QString categoryTerm;  // "其他字母"
    QString utf8;          // "E4 B8 80"; empty for surrogates and beyond U+10FFFF
    QString utf16;         // "4E00", "D83D DE00", the lone unit of a surrogate
    QString gb18030;       // "D6 D0"; for characters and private use only
    QString age;           // the Unicode version that added it ("1.1"); empty if unassigned
    unicode::CharacterNotes notes;
    std::optional<unicode::Hanzi> hanzi; // what Unihan tells of an ideograph
    bool hasGlyph = false; // in the grid font alone, without fallback fonts

    static CharacterDetails of(char32_t codePoint, const QFont &gridFont);
    // The same with the coverage of a grid font at hand, for many code points in a row.
    static CharacterDetails of(char32_t codePoint, const CellCoverage &coverage);

    // The readable kind ("私用区字符"); empty for an assigned character.
    QString kindText() const;

    // The name, or for a code point without one its kind or category ("私用区字符",
    // "控制字符").
    QString title() const;

    // The popup's lines: the code point, the name (or kind); for an ideograph its
    // readings, definition, radical and strokes, simplified and traditional forms and
    // standard level; otherwise its aliases, other names and cross references; then block,
    // category, Unicode version, UTF-8, UTF-16, GB 2312, GB 18030, Big5 and, without a
    // glyph, "此字体没有这个字符的字形".
    QStringList lines() const;

    // The same lines as rich text, each character of a variant or cross reference a link
    // whose target is its code point ("U+9F99").
    QString linesHtml() const;

    // The code point of a link of linesHtml(); nothing for another text.
    static std::optional<char32_t> linkTarget(const QString &link);

    // For a list of matches: an ideograph's readings and definition ("zhōng, zhòng：
    // central; ..."), otherwise title().
    QString summary() const;

    // What a screen reader says for the cell: "U+4E00 CJK UNIFIED IDEOGRAPH-4E00"; for a
    // code point without a name, its kind or category instead ("U+E000 私用区字符").
    QString accessibleDescription() const;
};

// The Chinese term of a general category ("大写字母" for Lu).
QString categoryTerm(QChar::Category category);

} // namespace lettrino
