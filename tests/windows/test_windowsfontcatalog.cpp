// The font list on Windows leaves out the faces that Qt's GDI font engine cannot open: a
// colour-bitmap font without outlines (make_color_bitmap_font.py, made as colour emoji fonts
// are) crashed the program, at random, on its first use. Fonts with outlines stay listed.
#include "app/drawableface.h"
#include "app/fontcatalog.h"

#include <QDir>
#include <QFontDatabase>
#include <QTest>

using lettrino::isDrawableFace;
using lettrino::SystemFontCatalog;

namespace {

const QString kColorBitmap = QStringLiteral("Lettrino Color Bitmap");
const QString kOutlines = QStringLiteral("Lettrino GDI Probe");

} // namespace

class TestWindowsFontCatalog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void drawableFaces_data();
    void drawableFaces();
    void theListLeavesOutWhatCannotBeDrawn();
};

void TestWindowsFontCatalog::initTestCase()
{
    // Fonts Qt registers for the process are GDI's too.
    for (const QString &file :
         {QStringLiteral(LETTRINO_COLOR_BITMAP_FONT),
          QDir(QStringLiteral(LETTRINO_GDI_PROBE_FONT_DIR)).filePath("LettrinoGdiProbe.ttf")})
        QVERIFY2(QFontDatabase::addApplicationFont(file) >= 0, qPrintable(file));
    // Qt lists the colour font like any other.
    QVERIFY(QFontDatabase::families().contains(kColorBitmap));
}

void TestWindowsFontCatalog::drawableFaces_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("drawable");

    QTest::newRow("colour bitmaps only") << kColorBitmap << false;
    QTest::newRow("outlines") << kOutlines << true;
    // GDI puts another face in its place, which Qt opens instead.
    QTest::newRow("missing face") << QStringLiteral("Lettrino Missing Face") << true;
    QTest::newRow("name too long for GDI") << QString(40, QLatin1Char('x')) << true;
}

void TestWindowsFontCatalog::drawableFaces()
{
    QFETCH(QString, family);
    QFETCH(bool, drawable);
    QCOMPARE(isDrawableFace(family), drawable);
}

void TestWindowsFontCatalog::theListLeavesOutWhatCannotBeDrawn()
{
    SystemFontCatalog catalog;
    QStringList listed;
    for (int i = 0; i < catalog.count(); ++i)
        listed << catalog.name(i);
    QVERIFY(listed.contains(kOutlines));
    QVERIFY(!listed.contains(kColorBitmap));
    // Every other face Qt lists stays.
    QCOMPARE(listed.size(), QFontDatabase::families().size() - 1);
}

QTEST_MAIN(TestWindowsFontCatalog)
#include "test_windowsfontcatalog.moc"
