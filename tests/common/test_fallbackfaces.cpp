// The fallback faces given to Qt for a face are the ones Qt finds itself, and text in a
// face that lacks some of its characters still takes them from the other faces.
#include "common/fallbackfaces.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

using namespace lettrino;

namespace {

// The faces the text is drawn in, sorted (Qt gives the runs in no particular order).
QStringList facesDrawing(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList faces;
    for (const QGlyphRun &run : layout.glyphRuns())
        faces.append(run.rawFont().familyName());
    faces.sort();
    return faces;
}

QFont styled(const QString &face, bool italic)
{
    QFont font(face, 12);
    font.setItalic(italic);
    return font;
}

} // namespace

class TestFallbackFaces : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sameAsQtFinds_data();
    void sameAsQtFinds();
    void providedBeforeQtAsks_data();
    void providedBeforeQtAsks();
    void unmergedFontGetsNone();
    void leftToQtWithFewFamilies();
};

void TestFallbackFaces::initTestCase()
{
    if (!canProvideFallbackFaces())
        QSKIP("Qt finds the fallback faces itself on this system");
}

void TestFallbackFaces::sameAsQtFinds_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("script");
    // Each row is a face and style Qt has not looked up before in this process. None of the
    // test fonts has é, so Qt looks for it in the other faces.
    QTest::newRow("Han, Latin face") << "Lettrino Test Sans" << false << "阿" << int(QChar::Script_Han);
    QTest::newRow("Han, italic") << "Lettrino Test Sans" << true << "阿" << int(QChar::Script_Han);
    QTest::newRow("Han, Chinese face") << "测试黑体" << false << "阿" << int(QChar::Script_Han);
    // Qt looks Latin text up as common text.
    QTest::newRow("Latin, lower-case name") << "lettrino test lower" << false << "é"
                                            << int(QChar::Script_Common);
    QTest::newRow("Latin, symbol face") << "Lettrino Test Symbol" << true << "é"
                                        << int(QChar::Script_Common);
    QTest::newRow("Greek") << "Lettrino Test Sans" << false << "Ω" << int(QChar::Script_Greek);
}

void TestFallbackFaces::sameAsQtFinds()
{
    QFETCH(QString, face);
    QFETCH(bool, italic);
    QFETCH(QString, text);
    QFETCH(int, script);
    const QFont font = styled(face, italic);
    QVERIFY(heldFallbackFaces(font, QChar::Script(script)).isEmpty());
    facesDrawing(text, font);
    const QStringList qtFound = heldFallbackFaces(font, QChar::Script(script));
    QVERIFY(!qtFound.isEmpty());
    QCOMPARE(fallbackFaces(font, QChar::Script(script)), qtFound);
}

void TestFallbackFaces::providedBeforeQtAsks_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("drawnIn");
    QTest::newRow("Han after Latin") << "Lettrino Test Wide" << false << "A测试"
                                     << QStringList {"Lettrino Test Wide", "测试黑体"};
    QTest::newRow("Han in another Han face") << "阿黑体" << true << "阿测"
                                             << QStringList {"测试黑体", "阿黑体"};
}

void TestFallbackFaces::providedBeforeQtAsks()
{
    QFETCH(QString, face);
    QFETCH(bool, italic);
    QFETCH(QString, text);
    QFETCH(QStringList, drawnIn);
    const QFont font = styled(face, italic);
    provideFallbackFaces(font, text, 0);
    const QStringList held = heldFallbackFaces(font, QChar::Script_Han);
    QCOMPARE(held, fallbackFaces(font, QChar::Script_Han));
    QVERIFY(!held.contains(face));
    QVERIFY(held.contains(QStringLiteral("测试黑体")));
    // Common text (Latin, punctuation) is provided for whatever the text.
    QVERIFY(!heldFallbackFaces(font, QChar::Script_Common).isEmpty());
    QCOMPARE(facesDrawing(text, font), drawnIn);
}

void TestFallbackFaces::unmergedFontGetsNone()
{
    // A font drawn without other faces' glyphs is never looked up.
    QFont font = styled(QStringLiteral("Lettrino Test Symbol"), false);
    font.setStyleStrategy(QFont::NoFontMerging);
    provideFallbackFaces(font, QStringLiteral("测试"), 0);
    QVERIFY(heldFallbackFaces(font, QChar::Script_Han).isEmpty());
}

void TestFallbackFaces::leftToQtWithFewFamilies()
{
    // Fewer families than the threshold: nothing is provided, and Qt finds the same faces.
    const QFont font = styled(QStringLiteral("Lettrino Test Wide"), true);
    const QString text = QStringLiteral("A测试");
    provideFallbackFaces(font, text, int(QFontDatabase::families().size()) + 1);
    QVERIFY(heldFallbackFaces(font, QChar::Script_Han).isEmpty());
    QCOMPARE(facesDrawing(text, font), (QStringList {"Lettrino Test Wide", "测试黑体"}));
    QCOMPARE(heldFallbackFaces(font, QChar::Script_Han), fallbackFaces(font, QChar::Script_Han));
}

QTEST_MAIN(TestFallbackFaces)
#include "test_fallbackfaces.moc"
