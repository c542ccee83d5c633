#include "charmap/characters/characterdetails.h"

#include "coveragefonts.h"

#include <QTest>

using namespace lettrino;
using Kind = CharacterDetails::Kind;

Q_DECLARE_METATYPE(CharacterDetails::Kind)

namespace {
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
    QVERIFY(test::loadCoverageFonts());
}

void TestCharacterDetails::details_data()
{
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
    QTest::newRow("CJK ideograph without glyph")
        << 0x4E01u << "U+4E01" << "CJK UNIFIED IDEOGRAPH-4E01" << "CJK Unified Ideographs"
        << "Lo 其他字母" << "E4 B8 81" << "4E01" << false << Kind::Character;
    QTest::newRow("emoji")
        << 0x1F600u << "U+1F600" << "GRINNING FACE" << "Emoticons" << "So 其他符号"
        << "F0 9F 98 80" << "D83D DE00" << true << Kind::Character;
    QTest::newRow("two-byte UTF-8, mark")
        << 0x0301u << "U+0301" << "COMBINING ACUTE ACCENT" << "Combining Diacritical Marks"
        << "Mn 非间距组合标记" << "CC 81" << "0301" << true << Kind::Character;
    QTest::newRow("control")
        << 0x07u << "U+0007" << "" << "Basic Latin" << "Cc 控制字符" << "07" << "0007" << false
        << Kind::Character;
    QTest::newRow("unassigned")
        << 0x0378u << "U+0378" << "" << "Greek and Coptic" << "Cn 未分配" << "CD B8" << "0378"
        << false << Kind::Unassigned;
    QTest::newRow("private use")
        << 0xE000u << "U+E000" << "" << "Private Use Area" << "Co 私用" << "EE 80 80" << "E000"
        << true << Kind::PrivateUse;
    QTest::newRow("noncharacter")
        << 0xFFFFu << "U+FFFF" << "" << "Specials" << "Cn 未分配" << "EF BF BF" << "FFFF"
        << false << Kind::Noncharacter;
    QTest::newRow("noncharacter in Arabic block")
        << 0xFDD0u << "U+FDD0" << "" << "Arabic Presentation Forms-A" << "Cn 未分配"
        << "EF B7 90" << "FDD0" << false << Kind::Noncharacter;
    QTest::newRow("last code point")
        << 0x10FFFFu << "U+10FFFF" << "" << "Supplementary Private Use Area-B" << "Cn 未分配"
        << "F4 8F BF BF" << "DBFF DFFF" << false << Kind::Noncharacter;
    QTest::newRow("surrogate")
        << 0xD800u << "U+D800" << "" << "High Surrogates" << "Cs 代理码位" << "" << "D800"
        << false << Kind::Surrogate;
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
    QCOMPARE(QStringList({d.categoryCode, d.categoryTerm}).join(QLatin1Char(' ')).trimmed(),
             category);
    QCOMPARE(d.utf8, utf8);
    QCOMPARE(d.utf16, utf16);
    QCOMPARE(d.hasGlyph, hasGlyph);
    QCOMPARE(d.kind, kind);
}

void TestCharacterDetails::lines_data()
{
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("CJK ideograph")
        << 0x4E00u
        << QStringList{"U+4E00", "CJK UNIFIED IDEOGRAPH-4E00", "区块：CJK Unified Ideographs",
                       "类别：Lo（其他字母）", "UTF-8：E4 B8 80", "UTF-16：4E00"};
    QTest::newRow("no glyph")
        << 0x4E01u
        << QStringList{"U+4E01", "CJK UNIFIED IDEOGRAPH-4E01", "区块：CJK Unified Ideographs",
                       "类别：Lo（其他字母）", "UTF-8：E4 B8 81", "UTF-16：4E01", kNoGlyph};
    QTest::newRow("private use, kind for name")
        << 0xE000u
        << QStringList{"U+E000", "私用区字符", "区块：Private Use Area", "类别：Co（私用）",
                       "UTF-8：EE 80 80", "UTF-16：E000"};
    QTest::newRow("unassigned")
        << 0x0378u
        << QStringList{"U+0378", "未分配的码位", "区块：Greek and Coptic", "类别：Cn（未分配）",
                       "UTF-8：CD B8", "UTF-16：0378", kNoGlyph};
    QTest::newRow("surrogate without UTF-8")
        << 0xDC00u
        << QStringList{"U+DC00", "代理码位，不单独表示字符", "区块：Low Surrogates",
                       "类别：Cs（代理码位）", "UTF-16：DC00", kNoGlyph};
}

void TestCharacterDetails::lines()
{
    QFETCH(uint, codePoint);
    QFETCH(QStringList, lines);

    QCOMPARE(CharacterDetails::of(codePoint, test::coverageFont()).lines(), lines);
}

void TestCharacterDetails::accessibleDescription_data()
{
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<QString>("description");

    QTest::newRow("CJK ideograph") << 0x4E00u << "U+4E00 CJK UNIFIED IDEOGRAPH-4E00";
    QTest::newRow("emoji") << 0x1F600u << "U+1F600 GRINNING FACE";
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

QTEST_MAIN(TestCharacterDetails)
#include "test_characterdetails.moc"
