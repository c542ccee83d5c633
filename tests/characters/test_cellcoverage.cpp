#include "charmap/characters/cellcoverage.h"

#include "coveragefonts.h"

#include <QGuiApplication>
#include <QPalette>
#include <QRawFont>
#include <QTest>

#include <cstdlib>

using namespace lettrino;
using lettrino::test::kCoverageFamily;
using lettrino::test::kNoCircleFamily;

class TestCellCoverage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void looks_data();
    void looks();
    void drawnText_data();
    void drawnText();
    void fallbackFontsDoNotCount();
    void shadeStandsOutOnLightAndDark_data();
    void shadeStandsOutOnLightAndDark();
};

void TestCellCoverage::initTestCase()
{
    // A failure here keeps Qt Test from running the other slots, whose expectations mean nothing
    // with a substitute font.
    QVERIFY(lettrino::test::loadCoverageFonts());
    // The decisions below are only about these fonts if Qt really picked them.
    for (const QString &family : {kCoverageFamily, kNoCircleFamily})
        QCOMPARE(QRawFont::fromFont(test::coverageFont(family)).familyName(), family);
}

void TestCellCoverage::looks_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<bool>("shaded");
    QTest::addColumn<bool>("dottedCircle");

    QTest::newRow("letter covered") << kCoverageFamily << 0x41u << false << false;
    QTest::newRow("space covered") << kCoverageFamily << 0x20u << false << false;
    QTest::newRow("ideograph covered") << kCoverageFamily << 0x4E00u << false << false;
    QTest::newRow("ideograph missing") << kCoverageFamily << 0x4E01u << true << false;
    QTest::newRow("emoji covered") << kCoverageFamily << 0x1F600u << false << false;
    QTest::newRow("emoji missing") << kCoverageFamily << 0x1F601u << true << false;
    QTest::newRow("private use covered") << kCoverageFamily << 0xE000u << false << false;
    QTest::newRow("control") << kCoverageFamily << 0x07u << true << false;
    QTest::newRow("unassigned") << kCoverageFamily << 0x0378u << true << false;
    QTest::newRow("noncharacter") << kCoverageFamily << 0xFFFFu << true << false;
    QTest::newRow("surrogate") << kCoverageFamily << 0xD800u << true << false;
    QTest::newRow("beyond last code point") << kCoverageFamily << 0x110000u << true << false;
    QTest::newRow("Mn on circle") << kCoverageFamily << 0x0301u << false << true;
    QTest::newRow("Me on circle") << kCoverageFamily << 0x20DDu << false << true;
    QTest::newRow("Mc on circle") << kCoverageFamily << 0x0903u << false << true;
    QTest::newRow("mark missing, no circle") << kCoverageFamily << 0x0300u << true << false;
    QTest::newRow("dotted circle itself") << kCoverageFamily << 0x25CCu << false << false;
    QTest::newRow("Mn, font without circle") << kNoCircleFamily << 0x0301u << false << false;
    QTest::newRow("Mc, font without circle") << kNoCircleFamily << 0x0903u << false << false;
    QTest::newRow("circle missing") << kNoCircleFamily << 0x25CCu << true << false;
}

void TestCellCoverage::looks()
{
    QFETCH(QString, family);
    QFETCH(uint, codePoint);
    QFETCH(bool, shaded);
    QFETCH(bool, dottedCircle);

    const CellCoverage coverage(test::coverageFont(family));
    const CellLook look = coverage.look(codePoint);
    QCOMPARE(look.shaded, shaded);
    QCOMPARE(look.dottedCircle, dottedCircle);
    // hasGlyph must agree with the shade in each row, including the tab and no-break space where
    // the space glyph stands in for them.
    QCOMPARE(coverage.hasGlyph(codePoint), !shaded);
}

void TestCellCoverage::drawnText_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<QString>("text");

    QTest::newRow("letter") << kCoverageFamily << 0x41u << QStringLiteral("A");
    // U+1F600 lies above U+FFFF, so its text is two UTF-16 units and a single QChar could not hold
    // it.
    QTest::newRow("supplementary pair") << kCoverageFamily << 0x1F600u << QStringLiteral("\U0001F600");
    // A combining mark attaches to the character before it, so the circle has to come first.
    QTest::newRow("mark after circle") << kCoverageFamily << 0x0301u << QStringLiteral("\u25CC\u0301");
    QTest::newRow("mark alone without circle") << kNoCircleFamily << 0x0301u << QStringLiteral("\u0301");
}

void TestCellCoverage::drawnText()
{
    QFETCH(QString, family);
    QFETCH(uint, codePoint);
    QFETCH(QString, text);

    QCOMPARE(CellCoverage(test::coverageFont(family)).drawnText(codePoint), text);
}

void TestCellCoverage::fallbackFontsDoNotCount()
{
    // A font that asks for fallback fonts still counts only its own glyphs: the grid
    // draws the face alone.
    QFont font = test::coverageFont();
    // PreferDefault carries no NoFontMerging flag, so this font would let Qt borrow U+4E01 from
    // another font.
    font.setStyleStrategy(QFont::PreferDefault);
    QVERIFY(CellCoverage(font).look(0x4E01).shaded);
    QVERIFY(CellCoverage::unmergedFont(font).styleStrategy() & QFont::NoFontMerging);
}

void TestCellCoverage::shadeStandsOutOnLightAndDark_data()
{
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("text");

    // The lightness values are 255 and 0 here, 32 and 224 in the dark row.
    QTest::newRow("light") << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("dark") << QColor(0x20, 0x20, 0x20) << QColor(0xE0, 0xE0, 0xE0);
}

void TestCellCoverage::shadeStandsOutOnLightAndDark()
{
    QFETCH(QColor, base);
    QFETCH(QColor, text);

    // Setting a role without naming a colour group sets it for active, inactive and disabled
    // alike, so the result does not hang on which group is read.
    QPalette palette;
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    const QColor shade = CellCoverage::shadedBackground(palette);
    // Between the two, nearer the base, and far enough from each to tell apart.
    const int fromBase = std::abs(shade.lightness() - base.lightness());
    const int fromText = std::abs(shade.lightness() - text.lightness());
    // In the dark row a shade of lightness 60 would pass, 28 from the base and 164 from the text;
    // one of 45 would fail, only 13 from the base.
    QVERIFY2(fromBase >= 20, qPrintable(shade.name()));
    QVERIFY2(fromText > fromBase, qPrintable(shade.name()));
}

// The class has Q_OBJECT in a .cpp file, so moc's output is included right after; without it the
// link would lack the meta-object.
QTEST_MAIN(TestCellCoverage)
#include "test_cellcoverage.moc"
