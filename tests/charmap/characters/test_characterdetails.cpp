/*
 * Checks what CharacterDetails::of() reports about a code point in the coverage font, from three
 * sides: the separate fields, the complete list of display lines, and the one-line description for
 * a screen reader. These checks are table-driven: a slot ending in _data declares columns and
 * rows, and Qt Test then runs the slot of the same name once per row, with QFETCH picking values
 * by column name. The fonts are loaded before any of this, because the expected results depend on
 * which glyphs the coverage font has.
 */
#include "charmap/characters/characterdetails.h"

#include "coveragefonts.h"

#include <QTest>

using namespace lettrino;
using Kind = CharacterDetails::Kind;

// Lets Kind be stored in a QVariant, which is how the "kind" column carries it from the table to
// QFETCH. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(CharacterDetails::Kind)

namespace {
// Closes the expected list for a character the font cannot draw. A row of lines_data() without it,
// such as U+4E00 or U+E000, thereby asserts that the glyph exists.
const QString kNoGlyph = QStringLiteral("此字体没有这个字符的字形");
}

class TestCharacterDetails : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void details_data();
    void details();
    void lines_data();
    void lines();
    void accessibleDescription_data();
    void accessibleDescription();
};

void TestCharacterDetails::initTestCase()
{
    // A failure in initTestCase() makes Qt Test skip the remaining slots, so an unloaded font does
    // not show up as a string of wrong glyph results.
    QVERIFY(test::loadCoverageFonts());
}

void TestCharacterDetails::details_data()
{
    // The type given here must be the one QFETCH names in details(). Code points are uint so that
    // literals such as 0x41u stream in as they are, and plain string literals become QString.
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<QString>("codePointText");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("utf8");
    QTest::addColumn<QString>("utf16");
    QTest::addColumn<bool>("hasGlyph");
    QTest::addColumn<Kind>("kind");

    QTest::newRow("ASCII letter")
        << 0x41u << "U+0041" << "LATIN CAPITAL LETTER A" << "Basic Latin" << "Lu 大写字母"
        << "41" << "0041" << true << Kind::Character;
    QTest::newRow("CJK ideograph")
        << 0x4E00u << "U+4E00" << "CJK UNIFIED IDEOGRAPH-4E00" << "CJK Unified Ideographs"
        << "Lo 其他字母" << "E4 B8 80" << "4E00" << true << Kind::Character;
    // The neighbour of U+4E00 differs in kind of result only by its missing glyph: name, block and
    // category do not depend on the font.
    QTest::newRow("CJK ideograph without glyph")
        << 0x4E01u << "U+4E01" << "CJK UNIFIED IDEOGRAPH-4E01" << "CJK Unified Ideographs"
        << "Lo 其他字母" << "E4 B8 81" << "4E01" << false << Kind::Character;
    // Beyond the BMP UTF-16 needs a surrogate pair: 0x1F600 - 0x10000 = 0xF600, whose upper ten
    // bits 0x3D give D83D and lower ten bits 0x200 give DE00.
    QTest::newRow("emoji")
        << 0x1F600u << "U+1F600" << "GRINNING FACE" << "Emoticons" << "So 其他符号"
        << "F0 9F 98 80" << "D83D DE00" << true << Kind::Character;
    // 0x301 splits into the five bits 01100 and the six bits 000001, which UTF-8 writes as CC 81.
    QTest::newRow("two-byte UTF-8, mark")
        << 0x0301u << "U+0301" << "COMBINING ACUTE ACCENT" << "Combining Diacritical Marks"
        << "Mn 非间距组合标记" << "CC 81" << "0301" << true << Kind::Character;
    // A control code has no name of its own but still counts as an ordinary character, so the kind
    // cannot explain the empty name.
    QTest::newRow("control")
        << 0x07u << "U+0007" << "" << "Basic Latin" << "Cc 控制字符" << "07" << "0007" << false
        << Kind::Character;
    QTest::newRow("unassigned")
        << 0x0378u << "U+0378" << "" << "Greek and Coptic" << "Cn 未分配" << "CD B8" << "0378"
        << false << Kind::Unassigned;
    QTest::newRow("private use")
        << 0xE000u << "U+E000" << "" << "Private Use Area" << "Co 私用" << "EE 80 80" << "E000"
        << true << Kind::PrivateUse;
    // Shares category Cn with unassigned code points; only the kind tells the two apart.
    QTest::newRow("noncharacter")
        << 0xFFFFu << "U+FFFF" << "" << "Specials" << "Cn 未分配" << "EF BF BF" << "FFFF"
        << false << Kind::Noncharacter;
    QTest::newRow("noncharacter in Arabic block")
        << 0xFDD0u << "U+FDD0" << "" << "Arabic Presentation Forms-A" << "Cn 未分配"
        << "EF B7 90" << "FDD0" << false << Kind::Noncharacter;
    QTest::newRow("last code point")
        << 0x10FFFFu << "U+10FFFF" << "" << "Supplementary Private Use Area-B" << "Cn 未分配"
        << "F4 8F BF BF" << "DBFF DFFF" << false << Kind::Noncharacter;
    // A lone surrogate has no UTF-8 form, so that field is empty, while UTF-16 still shows the
    // code unit itself.
    QTest::newRow("surrogate")
        << 0xD800u << "U+D800" << "" << "High Surrogates" << "Cs 代理码位" << "" << "D800"
        << false << Kind::Surrogate;
    // Past U+10FFFF the code point text is still filled in, and the other strings stay empty.
    QTest::newRow("beyond last code point")
        << 0x110000u << "U+110000" << "" << "" << "" << "" << "" << false << Kind::OutOfRange;
}

void TestCharacterDetails::details()
{
    QFETCH(uint, codePoint);
    QFETCH(QString, codePointText);
    QFETCH(QString, name);
    QFETCH(QString, block);
    QFETCH(QString, category);
    QFETCH(QString, utf8);
    QFETCH(QString, utf16);
    QFETCH(bool, hasGlyph);
    QFETCH(Kind, kind);

    const CharacterDetails d = CharacterDetails::of(codePoint, test::coverageFont());
    QCOMPARE(d.codePoint, char32_t(codePoint));
    QCOMPARE(d.codePointText, codePointText);
    QCOMPARE(d.name, name);
    QCOMPARE(d.block, block);
    // Code and term are compared as one string, "Lu" and "大写字母" giving "Lu 大写字母". When both are
    // empty the join leaves a single space, which trimmed() removes to match the empty
    // expectation.
    QCOMPARE(QStringList({d.categoryCode, d.categoryTerm}).join(QLatin1Char(' ')).trimmed(),
             category);
    QCOMPARE(d.utf8, utf8);
    QCOMPARE(d.utf16, utf16);
    QCOMPARE(d.hasGlyph, hasGlyph);
    QCOMPARE(d.kind, kind);
}

void TestCharacterDetails::lines_data()
{
    // Each row holds the whole output in order. A line with nothing to report is left out rather
    // than left blank, so these lists differ in length.
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("中: readings, radical, codes, standard level")
        << 0x4E2Du
        << QStringList{"U+4E2D", "CJK UNIFIED IDEOGRAPH-4E2D", "拼音：zhōng、zhòng", "粤语：zung1",
                       "释义：central; center, middle; in the midst of; hit (target); attain",
                       "部首：丨 2 + 3 画", "总笔画：4", "通用规范汉字：一级（第 113 号）",
                       "区块：CJK Unified Ideographs", "类别：Lo（其他字母）", "Unicode 版本：1.1",
                       "UTF-8：E4 B8 AD", "UTF-16：4E2D", "GB 2312：D6 D0", "GB 18030：D6 D0",
                       "Big5：A4 A4", kNoGlyph};
    // A character outside GB 2312 gets no line for it, but GB 18030 still has a code.
    QTest::newRow("龍: its simplified form, Big5 only")
        << 0x9F8Du
        << QStringList{"U+9F8D", "CJK UNIFIED IDEOGRAPH-9F8D", "拼音：lóng、máng", "粤语：lung4",
                       "释义：dragon; Kangxi radical 212", "部首：龍 212 + 0 画", "总笔画：16",
                       "简体：龙", "区块：CJK Unified Ideographs", "类别：Lo（其他字母）",
                       "Unicode 版本：1.1", "UTF-8：E9 BE 8D", "UTF-16：9F8D", "GB 18030：FD 88",
                       "Big5：C0 73", kNoGlyph};
    // The apostrophe in 212' marks the simplified form of the radical, where 龍 above has plain
    // 212.
    QTest::newRow("龙: its traditional form, simplified radical")
        << 0x9F99u
        << QStringList{"U+9F99", "CJK UNIFIED IDEOGRAPH-9F99", "拼音：lóng", "粤语：lung4",
                       "释义：dragon; symbolic of emperor", "部首：龙 212' + 0 画", "总笔画：5",
                       "繁体：龍", "通用规范汉字：一级（第 221 号）", "区块：CJK Unified Ideographs",
                       "类别：Lo（其他字母）", "Unicode 版本：1.1", "UTF-8：E9 BE 99",
                       "UTF-16：9F99", "GB 2312：C1 FA", "GB 18030：C1 FA", kNoGlyph};
    // The four GB 18030 bytes count linearly from U+10000: 5 * 12600 + 2 * 1260 + 1 * 10 + 6 =
    // 65536, which is 0x20000 - 0x10000. The two adjacent literals of the definition form one
    // line.
    QTest::newRow("U+20000 beyond the BMP")
        << 0x20000u
        << QStringList{"U+20000", "CJK UNIFIED IDEOGRAPH-20000", "拼音：hē",
                       "释义：the sound made by breathing in; oh! (cf. U+311B BOPOMOFO LETTER O, "
                       "which is derived from this character)",
                       "部首：一 1 + 1 画", "总笔画：2", "区块：CJK Unified Ideographs Extension B",
                       "类别：Lo（其他字母）", "Unicode 版本：3.1", "UTF-8：F0 A0 80 80",
                       "UTF-16：D840 DC00", "GB 18030：95 32 82 36", kNoGlyph};
    // Reading and definition lines are both absent here. The version belongs to the character, not
    // to its block: this one is 14.0, while U+20000 in the same block is 3.1.
    QTest::newRow("ideograph without a reading")
        << 0x2A6DFu
        << QStringList{"U+2A6DF", "CJK UNIFIED IDEOGRAPH-2A6DF", "部首：目 109 + 4 画", "总笔画：9",
                       "区块：CJK Unified Ideographs Extension B", "类别：Lo（其他字母）",
                       "Unicode 版本：14.0", "UTF-8：F0 AA 9B 9F", "UTF-16：D869 DEDF",
                       "GB 18030：98 35 F4 35", kNoGlyph};
    QTest::newRow("aliases, other names, cross references")
        << 0x3BBu
        << QStringList{"U+03BB", "GREEK SMALL LETTER LAMDA", "又称：lambda",
                       "区块：Greek and Coptic", "类别：Ll（小写字母）", "Unicode 版本：1.1",
                       "UTF-8：CE BB", "UTF-16：03BB", "GB 18030：A6 CB", kNoGlyph};
    // The abbreviation comes under 别名, while lambda for U+03BB comes under 又称, so the two sorts of
    // other name must not be merged.
    QTest::newRow("alias of a format character")
        << 0x200Du
        << QStringList{"U+200D", "ZERO WIDTH JOINER", "别名：ZWJ", "区块：General Punctuation",
                       "类别：Cf（格式字符）", "Unicode 版本：1.1", "UTF-8：E2 80 8D",
                       "UTF-16：200D", "GB 18030：81 36 A4 39", kNoGlyph};
    QTest::newRow("cross references with their code points")
        << 0x3BCu
        << QStringList{"U+03BC", "GREEK SMALL LETTER MU", "参见：U+00B5 µ",
                       "区块：Greek and Coptic", "类别：Ll（小写字母）", "Unicode 版本：1.1",
                       "UTF-8：CE BC", "UTF-16：03BC", "GB 18030：A6 CC", kNoGlyph};
    QTest::newRow("CJK ideograph with glyph")
        << 0x4E00u
        << QStringList{"U+4E00", "CJK UNIFIED IDEOGRAPH-4E00", "拼音：yī", "粤语：jat1",
                       "释义：one; a, an; alone", "部首：一 1 + 0 画", "总笔画：1",
                       "通用规范汉字：一级（第 1 号）", "区块：CJK Unified Ideographs",
                       "类别：Lo（其他字母）", "Unicode 版本：1.1", "UTF-8：E4 B8 80",
                       "UTF-16：4E00", "GB 2312：D2 BB", "GB 18030：D2 BB", "Big5：A4 40"};
    QTest::newRow("private use, kind for name")
        << 0xE000u
        << QStringList{"U+E000", "私用区字符", "区块：Private Use Area", "类别：Co（私用）",
                       "Unicode 版本：1.1", "UTF-8：EE 80 80", "UTF-16：E000",
                       "GB 18030：AA A1"};
    // Without an assigned character there is neither a version line nor a GB 18030 line.
    QTest::newRow("unassigned")
        << 0x0378u
        << QStringList{"U+0378", "未分配的码位", "区块：Greek and Coptic", "类别：Cn（未分配）",
                       "UTF-8：CD B8", "UTF-16：0378", kNoGlyph};
    QTest::newRow("surrogate without UTF-8")
        << 0xDC00u
        << QStringList{"U+DC00", "代理码位，不单独表示字符", "区块：Low Surrogates",
                       "类别：Cs（代理码位）", "Unicode 版本：2.0", "UTF-16：DC00", kNoGlyph};
}

void TestCharacterDetails::lines()
{
    QFETCH(uint, codePoint);
    QFETCH(QStringList, lines);

    QCOMPARE(CharacterDetails::of(codePoint, test::coverageFont()).lines(), lines);
}

void TestCharacterDetails::accessibleDescription_data()
{
    // The text after the code point is the name if there is one; otherwise the category term or
    // the kind takes its place, as the rows below show.
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<QString>("description");

    QTest::newRow("CJK ideograph") << 0x4E00u << "U+4E00 CJK UNIFIED IDEOGRAPH-4E00";
    QTest::newRow("emoji") << 0x1F600u << "U+1F600 GRINNING FACE";
    // U+0007 has no name and is of kind Character, so the category term has to supply the words.
    QTest::newRow("control by category") << 0x07u << "U+0007 控制字符";
    QTest::newRow("noncharacter by kind") << 0xFFFEu << "U+FFFE 非字符";
    QTest::newRow("private use by kind") << 0xF0000u << "U+F0000 私用区字符";
}

void TestCharacterDetails::accessibleDescription()
{
    QFETCH(uint, codePoint);
    QFETCH(QString, description);

    QCOMPARE(CharacterDetails::of(codePoint, test::coverageFont()).accessibleDescription(),
             description);
}

// The class has Q_OBJECT inside a .cpp file, so the generated moc file must be included after it;
// without that its meta-object code would be missing at link time.
QTEST_MAIN(TestCharacterDetails)
#include "test_characterdetails.moc"
