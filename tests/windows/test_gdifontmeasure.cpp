// The widest character measured with GDI, against fonts whose widest character is known
// (make_gdi_probe_fonts.py: 1000 units an em, outlines as wide as their advances).

#include "fakegrid.h"

#include "charmap/charactermap.h"
#include "charmap/gdifontmeasure.h"
#include "common/failure.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QTest>

#include "common/windowsapi.h"

#include <cmath>

using lettrino::CharacterMap;
using lettrino::Failure;
using lettrino::GdiFontMeasure;

namespace {

int screenDpiY()
{
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// The pixels an em of the given size takes on the screen.
int emPixels(float points)
{
    return static_cast<int>(std::lround(points * screenDpiY() / 72.0));
}

} // namespace

class TestGdiFontMeasure : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void widestCharacter_data();
    void widestCharacter();
    void refusedStepsKeepThePreviousFont();
    void columnsFitTheWidestCharacter();
};

void TestGdiFontMeasure::initTestCase()
{
    // Fonts Qt registers for the process are GDI's too.
    const QDir fonts(QStringLiteral(LETTRINO_GDI_PROBE_FONT_DIR));
    for (const QString &file : {QStringLiteral("LettrinoGdiProbe.ttf"),
                                QStringLiteral("LettrinoGdiProbeHan.ttf")})
        QVERIFY2(QFontDatabase::addApplicationFont(fonts.filePath(file)) >= 0, qPrintable(file));
}

void TestGdiFontMeasure::widestCharacter_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<float>("points");
    QTest::addColumn<int>("emsWide"); // the widest advance, in thousandths of an em

    QTest::newRow("M is the widest") << QStringLiteral("Lettrino GDI Probe") << 12.0f << 2000;
    QTest::newRow("large size") << QStringLiteral("Lettrino GDI Probe") << 72.0f << 2000;
    QTest::newRow("fractional size") << QStringLiteral("Lettrino GDI Probe") << 10.5f << 2000;
    QTest::newRow("small size") << QStringLiteral("Lettrino GDI Probe") << 1.0f << 2000;
    QTest::newRow("Chinese face name") << QStringLiteral("测试宽体") << 12.0f << 1500;
}

void TestGdiFontMeasure::widestCharacter()
{
    QFETCH(QString, face);
    QFETCH(float, points);
    QFETCH(int, emsWide);

    GdiFontMeasure measure;
    measure.setFontName(face);
    measure.setFontSize(points);
    const int expected = emPixels(points) * emsWide / 1000;
    // GDI rounds the scaled advance; one pixel either way is its rounding, not another font.
    QVERIFY2(std::abs(measure.maxCharWidthPixels() - expected) <= 1,
             qPrintable(QStringLiteral("%1 px, expected %2").arg(measure.maxCharWidthPixels())
                            .arg(expected)));
}

void TestGdiFontMeasure::refusedStepsKeepThePreviousFont()
{
    GdiFontMeasure measure;
    measure.setFontName(QStringLiteral("Lettrino GDI Probe"));
    measure.setFontSize(12.0f);
    const int wide = measure.maxCharWidthPixels();
    QVERIFY(std::abs(wide - 2 * emPixels(12.0f)) <= 1);

    // GDI's face names have at most 31 characters; a longer one is refused, not cut.
    QVERIFY_THROWS_EXCEPTION(Failure, measure.setFontName(QString(40, QLatin1Char('x'))));
    QVERIFY_THROWS_EXCEPTION(Failure, measure.setFontSize(0.0f));
    QVERIFY_THROWS_EXCEPTION(Failure, measure.setFontSize(std::nanf("")));
    QCOMPARE(measure.maxCharWidthPixels(), wide);
}

void TestGdiFontMeasure::columnsFitTheWidestCharacter()
{
    FakeGrid grid;
    grid.fontName = QStringLiteral("Lettrino GDI Probe");
    grid.fontSize = 36.0f;
    GdiFontMeasure measure;
    CharacterMap map(grid, measure, [](const QString &) { }, &GdiFontMeasure::twipsPerPixelX);
    map.SizeRows();

    // Two ems of 36 points are 72 points, 1440 twips, on any screen; far more than the
    // 477 twips the grid's width gives each column.
    QVERIFY(map.tmMaxCharWidth() > 0);
    QVERIFY(std::abs(grid.widths.value(1) - 1440) <= 30);
    QCOMPARE(grid.widths.value(16), grid.widths.value(1));
}

QTEST_MAIN(TestGdiFontMeasure)
#include "test_gdifontmeasure.moc"
