/*
 * Checks which glyphs a font's layout tables change when a character stands alone, and what is
 * answered for damaged tables. initTestCase loads the probe font and its glyph count, which the
 * later slots share, data functions included. changedAlone looks at one character per row; the
 * damage test edits copies of the GSUB table and expects every bit to be set.
 */
#include "charmap/layoutcoverage.h"

#include <QRawFont>
#include <QTest>

using namespace lettrino;

class TestLayoutCoverage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void changedAlone_data();
    void changedAlone();
    void damagedTableMarksEveryGlyph_data();
    void damagedTableMarksEveryGlyph();
    void fontTables();

private:
    QRawFont m_font;
    int m_glyphCount = 0;
};

void TestLayoutCoverage::initTestCase()
{
    m_font = QRawFont(QStringLiteral(LETTRINO_LAYOUT_PROBE_FONT), 20);
    QVERIFY(m_font.isValid());
    m_glyphCount = LayoutCoverage::glyphCount(m_font.fontTable("maxp"));
    QCOMPARE(m_glyphCount, 24);
}

// The probe font's tables are in make_layout_font.py.
void TestLayoutCoverage::changedAlone_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<bool>("changed");

    QTest::newRow("untouched letter") << "a" << false;
    QTest::newRow("default single substitution") << "b" << true;
    QTest::newRow("multiple substitution") << "k" << true;
    QTest::newRow("feature off by default") << "c" << false;
    QTest::newRow("first of a two-glyph ligature") << "f" << false;
    QTest::newRow("second of a two-glyph ligature") << "i" << false;
    QTest::newRow("first glyph of a context") << "d" << true;
    QTest::newRow("glyph after a context") << "e" << false;
    QTest::newRow("other language system") << "g" << true;
    QTest::newRow("substitution in an extension") << "h" << true;
    QTest::newRow("required feature") << "j" << true;
    QTest::newRow("pair kerning") << "V" << false;
    QTest::newRow("single adjustment") << "T" << true;
    QTest::newRow("base of a mark attachment") << "A" << false;
    QTest::newRow("combining mark") << "\u0301" << true;
    QTest::newRow("letter classed as a mark") << "m" << true;
}

void TestLayoutCoverage::changedAlone()
{
    QFETCH(QString, character);
    QFETCH(bool, changed);
    const QBitArray glyphs = LayoutCoverage::glyphsChangedAlone(
        m_font.fontTable("GSUB"), m_font.fontTable("GPOS"), m_font.fontTable("GDEF"), m_glyphCount);
    QCOMPARE(glyphs.size(), m_glyphCount);
    const QList<quint32> indexes = m_font.glyphIndexesForString(character);
    QCOMPARE(indexes.size(), 1);
    // Glyph 0 stands for a character the font lacks. Without this check, a row expecting false
    // could pass on a letter missing from the font.
    QVERIFY(indexes.first() != 0);
    QCOMPARE(glyphs.testBit(int(indexes.first())), changed);
    // An answer that marks every glyph would set bit 0 too, so this shows that the intact tables
    // were really read.
    QVERIFY(!glyphs.testBit(0));
}

void TestLayoutCoverage::damagedTableMarksEveryGlyph_data()
{
    QTest::addColumn<QByteArray>("gsub");
    const QByteArray gsub = m_font.fontTable("GSUB");
    QTest::newRow("truncated") << gsub.left(gsub.size() / 2);
    QByteArray version = gsub;
    // Byte 1 is the low byte of the major version, so the table now claims version 2.
    version[1] = 2;
    QTest::newRow("unknown version") << version;
    QByteArray lookups = gsub;
    // Bytes 8 and 9 hold the big-endian offset of the lookup list, which becomes 0xFFF0, or 65520.
    lookups[8] = char(0xFF);
    lookups[9] = char(0xF0);
    QTest::newRow("lookup list past the end") << lookups;
}

void TestLayoutCoverage::damagedTableMarksEveryGlyph()
{
    QFETCH(QByteArray, gsub);
    const QBitArray glyphs = LayoutCoverage::glyphsChangedAlone(
        gsub, m_font.fontTable("GPOS"), m_font.fontTable("GDEF"), m_glyphCount);
    QCOMPARE(glyphs.count(true), m_glyphCount);
}

void TestLayoutCoverage::fontTables()
{
    QVERIFY(!LayoutCoverage::hasSymbolCharacterMap(m_font.fontTable("cmap")));
    // One encoding record: platform 3, encoding 0 (symbol).
    const QByteArray symbol = QByteArray::fromHex("0000000100030000"
                                                  "0000000c");
    // The record's offset, 12, is also the table's length, so no subtable follows and the record
    // alone must give the answer.
    QVERIFY(LayoutCoverage::hasSymbolCharacterMap(symbol));
    // Six bytes end right after the platform number, before the encoding. A map cut short there is
    // expected to count as symbol.
    QVERIFY(LayoutCoverage::hasSymbolCharacterMap(symbol.left(6)));
    // Four bytes hold the version only. The glyph count would follow at offset 4, so the answer is
    // -1, not 0.
    QCOMPARE(LayoutCoverage::glyphCount(QByteArray::fromHex("00005000")), -1);
}

QTEST_MAIN(TestLayoutCoverage)
#include "test_layoutcoverage.moc"
