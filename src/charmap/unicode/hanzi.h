#pragma once

// What the Unihan database tells about a CJK ideograph, compiled into the program like the
// names, and the GB 18030 code of every code point.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace lettrino::unicode {

struct Hanzi {
    QStringList mandarin; // pinyin with tone marks, the usual reading first ("zhōng", "zhòng")
    QString cantonese;    // Jyutping ("zung1"), several separated by spaces
    QString definition;   // English ("central; center, middle; ...")
    int radical = 0;      // Kangxi radical number, 0 when unknown
    bool simplifiedRadical = false; // the radical in its simplified form (纟 for 糸)
    char32_t radicalCharacter = 0;  // the ideograph of the radical (丨 U+4E28)
    int residualStrokes = 0;        // strokes besides the radical
    int totalStrokes = 0;
    QList<char32_t> simplified;  // simplified forms of a traditional character
    QList<char32_t> traditional; // traditional forms of a simplified one
    QByteArray gb2312;           // its two bytes; empty outside GB 2312
    QByteArray big5;             // its two bytes; empty outside Big5
    int generalStandardNumber = 0; // in the Table of General Standard Chinese Characters
    int frequency = 0;             // count in the Hanyu Pinlu corpus

    // The table's level: 1 (1 to 3500), 2 (to 6500), 3 (to 8105); 0 outside the table.
    int generalStandardLevel() const;
};

// The Unihan data of an ideograph; nothing for a code point the database does not know.
std::optional<Hanzi> hanzi(char32_t codePoint);

// The bytes of the code point in GB 18030 (one, two or four); empty for surrogates and
// values beyond U+10FFFF.
QByteArray gb18030Bytes(char32_t codePoint);

// Bytes as "D6 D0".
QString hexBytes(const QByteArray &bytes);

} // namespace lettrino::unicode
