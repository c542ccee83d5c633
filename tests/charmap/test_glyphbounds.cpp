/*
 * Checks which ink rectangles GlyphBounds::drawableByQt() accepts at a given pixel size. The rows
 * probe a reach of eight em from the glyph's origin, a cap in pixels that applies besides it, and
 * input that is empty or not a number.
 */
#include "charmap/glyphbounds.h"

#include <QTest>

#include <limits>

using namespace lettrino;

class TestGlyphBounds : public QObject
{
    Q_OBJECT

private slots:
    void drawableByQt_data();
    void drawableByQt();
};

void TestGlyphBounds::drawableByQt_data()
{
    QTest::addColumn<QRectF>("ink");
    QTest::addColumn<double>("pixelSize");
    QTest::addColumn<bool>("drawable");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Ink in pixels from the glyph's origin, y down.
    QTest::newRow("no ink") << QRectF() << 16.0 << true;
    // Accepted although it reaches 500 em up (5000 / 10), because it has no width.
    QTest::newRow("hairline of no width, far above") << QRectF(0, -5000, 0, 5000) << 10.0 << true;
    QTest::newRow("letter at 11 pt") << QRectF(1, -11, 9, 11) << 14.7 << true;
    QTest::newRow("math operator of four em at 1000 pt")
        << QRectF(0, -4 * 1333.0, 1333, 4 * 1333.0) << 1333.0 << true;
    // Eight em at 10 px is 80 px, so the limit itself still passes; the next row exceeds it by
    // half a pixel.
    QTest::newRow("reach of eight em exactly") << QRectF(-80, -80, 160, 160) << 10.0 << true;
    QTest::newRow("reach just past eight em") << QRectF(0, -80.5, 10, 80.5) << 10.0 << false;
    QTest::newRow("far left of the origin") << QRectF(-200, -10, 5, 10) << 10.0 << false;
    // Only 10 px high, but 15 em down: position counts, not just size.
    QTest::newRow("far below the baseline") << QRectF(0, 150, 5, 10) << 10.0 << false;
    QTest::newRow("hostile font at 1 pt") << QRectF(0, -2048, 2048, 2048) << 1.33 << false;
    QTest::newRow("hostile font at 16 pt") << QRectF(0, -43007, 43007, 43007) << 21.3 << false;
    QTest::newRow("hostile font at 1000 pt")
        << QRectF(0, -2729900, 2729900, 2729900) << 1333.0 << false;
    // 17000 / 4000 is 4.25 em, so only the pixel cap can refuse this one.
    QTest::newRow("within eight em, past the pixel cap")
        << QRectF(0, -17000, 3000, 17000) << 4000.0 << false;
    QTest::newRow("not a number") << QRectF(0, nan, 10, 10) << 10.0 << false;
}

void TestGlyphBounds::drawableByQt()
{
    QFETCH(QRectF, ink);
    QFETCH(double, pixelSize);
    QFETCH(bool, drawable);
    QCOMPARE(GlyphBounds::drawableByQt(ink, pixelSize), drawable);
}

QTEST_APPLESS_MAIN(TestGlyphBounds)
#include "test_glyphbounds.moc"
