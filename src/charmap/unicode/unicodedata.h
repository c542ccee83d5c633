#pragma once

// Names, general categories and blocks of Unicode code points, from the Unicode Character
// Database compiled into the program (see unicodeVersion()). Constant tables only: nothing
// is read or unpacked at start-up, and every function may be called from any thread.

#include <QChar>
#include <QLatin1String>
#include <QString>

#include <cstddef>

namespace lettrino::unicode {

inline constexpr char32_t kLastCodePoint = 0x10FFFF;

// Longer than any name, stored or built.
inline constexpr std::size_t kMaxNameLength = 128;

// "U+0041", "U+1F600": at least four upper-case hex digits.
QString codePointText(char32_t codePoint);

// The Unicode Name property, upper-case ASCII ("LATIN SMALL LETTER A",
// "CJK UNIFIED IDEOGRAPH-4E00", "HANGUL SYLLABLE GAG"). Empty where Unicode gives no name:
// controls (U+0000..U+001F, U+007F..U+009F), surrogates, private use, noncharacters,
// unassigned code points and values beyond U+10FFFF.
QString characterName(char32_t codePoint);

// The same name written into buffer, without a terminator; returns its length (0: none).
std::size_t writeCharacterName(char32_t codePoint, char (&buffer)[kMaxNameLength]);

// Other_NotAssigned for unassigned code points, noncharacters and values beyond U+10FFFF.
QChar::Category generalCategory(char32_t codePoint);

// The two-letter alias of a category ("Lu", "Mn", "Cn").
QLatin1String categoryCode(QChar::Category category);

// The name of the block holding the code point ("CJK Unified Ideographs"); empty outside
// every block.
QLatin1String blockName(char32_t codePoint);

// The blocks of the database, in code point order.
struct BlockRange {
    char32_t first = 0;
    char32_t last = 0;
    QLatin1String name;
};
std::size_t blockCount();
BlockRange blockAt(std::size_t index); // index below blockCount()

// U+FDD0..U+FDEF and the last two code points of every plane.
bool isNoncharacter(char32_t codePoint);
// U+E000..U+F8FF and planes 15 and 16 up to U+xFFFD.
bool isPrivateUse(char32_t codePoint);
bool isSurrogate(char32_t codePoint);
// A code point (up to U+10FFFF) with no character and not a noncharacter.
bool isUnassigned(char32_t codePoint);
// General category Mn, Mc or Me.
bool isCombiningMark(char32_t codePoint);
// A character with a visible form: neither a control, format, surrogate, private use or
// unassigned code point (C*) nor a space or separator (Z*). From the compiled tables, so
// that it agrees with the names even where Qt's own Unicode data is older.
bool isGraphic(char32_t codePoint);

// The version of the database compiled in ("15.0.0").
QLatin1String unicodeVersion();

// The bytes of the compiled tables (names, words, categories, blocks).
std::size_t tableBytes();

} // namespace lettrino::unicode
