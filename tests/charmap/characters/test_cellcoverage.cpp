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
    void pages_data();
    void pages();
    void shadeStandsOutOnLightAndDark_data();
    void shadeStandsOutOnLightAndDark();
};

void TestCellCoverage::initTestCase()
{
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
    // The font's own character map decides, on every platform: Qt's FreeType engine would
    // draw these two with the space glyph.
    QTest::newRow("tab missing") << kCoverageFamily << 0x09u << true << false;
    QTest::newRow("no-break space missing") << kCoverageFamily << 0xA0u << true << false;
    QTest::newRow("tab in the map") << kNoCircleFamily << 0x09u << false << false;
    QTest::newRow("no-break space in the map") << kNoCircleFamily << 0xA0u << false << false;
    QTest::newRow("soft hyphen missing") << kCoverageFamily << 0xADu << true << false;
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
    QCOMPARE(coverage.hasGlyph(codePoint), !shaded);
}

void TestCellCoverage::drawnText_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<QString>("text");

    QTest::newRow("letter") << kCoverageFamily << 0x41u << QStringLiteral("A");
    QTest::newRow("supplementary pair") << kCoverageFamily << 0x1F600u << QStringLiteral("\U0001F600");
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
    font.setStyleStrategy(QFont::PreferDefault);
    QVERIFY(CellCoverage(font).look(0x4E01).shaded);
    QVERIFY(CellCoverage::unmergedFont(font).styleStrategy() & QFont::NoFontMerging);
}

void TestCellCoverage::pages_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<uint>("pageBase");
    QTest::addColumn<int>("covered");
    QTest::addColumn<QStringList>("blocks");
    QTest::addColumn<QString>("tooltip");

    // 52 letters and the space; the tab and the no-break space only where the font maps them.
    QTest::newRow("letters and space")
        << kCoverageFamily << 0x0u << 53 << QStringList{"Basic Latin", "Latin-1 Supplement"}
        << "本页 256 个码位中，此字体有 53 个字形\n区块：Basic Latin、Latin-1 Supplement";
    QTest::newRow("with tab and no-break space")
        << kNoCircleFamily << 0x0u << 55 << QStringList{"Basic Latin", "Latin-1 Supplement"}
        << "本页 256 个码位中，此字体有 55 个字形\n区块：Basic Latin、Latin-1 Supplement";
    QTest::newRow("mark and circle")
        << kCoverageFamily << 0x2500u << 1 << QStringList{"Box Drawing", "Block Elements", "Geometric Shapes"}
        << "本页 256 个码位中，此字体有 1 个字形\n区块：Box Drawing、Block Elements、Geometric Shapes";
    QTest::newRow("one ideograph") << kCoverageFamily << 0x4E00u << 1 << QStringList{"CJK Unified Ideographs"}
                                   << "本页 256 个码位中，此字体有 1 个字形\n区块：CJK Unified Ideographs";
    QTest::newRow("outside every block") << kCoverageFamily << 0x2FF00u << 0 << QStringList{}
                                         << "本页 256 个码位中，此字体有 0 个字形";
}

void TestCellCoverage::pages()
{
    QFETCH(QString, family);
    QFETCH(uint, pageBase);
    QFETCH(int, covered);
    QFETCH(QStringList, blocks);
    QFETCH(QString, tooltip);

    const PageCoverage page = CellCoverage(test::coverageFont(family)).page(pageBase);
    QCOMPARE(page.covered, covered);
    QCOMPARE(page.blocks, blocks);
    QCOMPARE(page.tooltip(), tooltip);
}

void TestCellCoverage::shadeStandsOutOnLightAndDark_data()
{
    QTest::addColumn<QColor>("base");
    QTest::addColumn<QColor>("text");

    QTest::newRow("light") << QColor(Qt::white) << QColor(Qt::black);
    QTest::newRow("dark") << QColor(0x20, 0x20, 0x20) << QColor(0xE0, 0xE0, 0xE0);
}

void TestCellCoverage::shadeStandsOutOnLightAndDark()
{
    QFETCH(QColor, base);
    QFETCH(QColor, text);

    QPalette palette;
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    const QColor shade = CellCoverage::shadedBackground(palette);
    // Between the two, nearer the base, and far enough from each to tell apart.
    const int fromBase = std::abs(shade.lightness() - base.lightness());
    const int fromText = std::abs(shade.lightness() - text.lightness());
    QVERIFY2(fromBase >= 20, qPrintable(shade.name()));
    QVERIFY2(fromText > fromBase, qPrintable(shade.name()));
}

QTEST_MAIN(TestCellCoverage)
#include "test_cellcoverage.moc"
