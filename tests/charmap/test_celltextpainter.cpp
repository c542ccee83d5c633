/*
 * Compares what CellTextPainter draws in a cell, pixel for pixel, with what QPainter::drawText()
 * draws there. Each row of the drawing table is rendered twice into images of equal size, and also
 * states whether the painter should draw the text as a glyph or leave it to text layout. The other
 * tests check that bold and italic change the picture, and which code points count as plain. All
 * drawing depends on the fonts that initTestCase() loads, as they are asked for by family name.
 */
#include "charmap/celltextpainter.h"
#include "testsupport.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <functional>

using namespace lettrino;

namespace {

// The style is a set of letters in any order, so "bius" turns on all four and an empty text gives
// the regular face.
QFont gridFont(const QString &family, qreal points, const QString &style)
{
    QFont font(family);
    font.setPointSizeF(points);
    // Without this Qt would borrow a missing character from another font, and the rows about
    // missing glyphs would no longer show the family's own box.
    font.setStyleStrategy(QFont::NoFontMerging);
    font.setBold(style.contains(u'b'));
    font.setItalic(style.contains(u'i'));
    font.setUnderline(style.contains(u'u'));
    font.setStrikeOut(style.contains(u's'));
    return font;
}

// A cell with room around it, so that drawing outside the cell shows.
struct Cell
{
    QSize image;
    QRect rect;
};

// The cell is 4 pixels taller than the font's line and has a 3 pixel margin on each side: a width
// of 40 gives an image 46 wide with the cell starting at x = 3.
Cell cellFor(const QFont &font, int width)
{
    const int height = QFontMetrics(font).height() + 4;
    return {QSize(width + 6, height + 6), QRect(3, 3, width, height)};
}

QImage render(const Cell &cell, const std::function<void(QPainter &)> &draw)
{
    QImage image(cell.image, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; without the fill, two renderings could differ where
    // neither drew anything.
    image.fill(Qt::white);
    QPainter painter(&image);
    draw(painter);
    return image;
}

// Any pixel that is not pure white counts, so a faint antialiased edge is enough.
bool hasInk(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return true;
        }
    }
    return false;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot ending in _data fills the table for
// its namesake, which then runs once per row.
class TestCellTextPainter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void drawsAsTextLayoutDoes_data();
    void drawsAsTextLayoutDoes();
    void synthesizedStylesShow();
    void plainCharacters_data();
    void plainCharacters();
};

void TestCellTextPainter::initTestCase()
{
    // When a check fails in initTestCase(), Qt Test runs none of the tests, so a lost font is
    // reported once here and not as many picture differences.
    QVERIFY(!test::loadTestFonts().isEmpty());
    QVERIFY(QFontDatabase::addApplicationFont(QStringLiteral(LETTRINO_LAYOUT_PROBE_FONT)) >= 0);
}

// The asGlyph column is the route expected and ink tells whether anything should show. They are
// separate because text sent to layout may be visible, like a Hebrew letter, or blank, like a
// space.
void TestCellTextPainter::drawsAsTextLayoutDoes_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<qreal>("points");
    QTest::addColumn<QString>("style"); // b, i, u, s
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("asGlyph");
    QTest::addColumn<bool>("ink");

    const QString sans = QStringLiteral("Lettrino Test Sans");
    const QString symbol = QStringLiteral("Lettrino Test Symbol");
    const QString wide = QStringLiteral("Lettrino Test Wide");
    const QString han = QStringLiteral("测试黑体");
    const QString probe = QStringLiteral("Lettrino Layout Probe");
    const int centre = Qt::AlignCenter;

    QTest::newRow("letter") << sans << 11.0 << ""
                            << "A" << centre << 40 << true << true;
    QTest::newRow("synthesized bold") << sans << 11.0 << "b"
                                      << "A" << centre << 40 << true << true;
    QTest::newRow("synthesized oblique") << sans << 11.0 << "i"
                                         << "A" << centre << 40 << true << true;
    QTest::newRow("underline and strike-through") << sans << 11.0 << "us"
                                                  << "A" << centre << 40 << true << true;
    QTest::newRow("every style on a missing glyph") << symbol << 11.0 << "bius"
                                                    << "A" << centre << 40 << true << true;
    QTest::newRow("missing glyph") << symbol << 11.0 << ""
                                   << "A" << centre << 40 << true << true;
    // One code point held in two UTF-16 units: the glyph route has to treat the pair as one
    // character.
    QTest::newRow("surrogate pair") << symbol << 11.0 << ""
                                    << "\U0001F600" << centre << 40 << true << true;
    QTest::newRow("missing surrogate pair") << sans << 11.0 << "u"
                                            << "\U0001F600" << centre << 40 << true << true;
    QTest::newRow("ideograph") << han << 11.0 << "b"
                               << "测" << centre << 40 << true << true;
    QTest::newRow("top left") << sans << 11.0 << "s"
                              << "A" << int(Qt::AlignLeft | Qt::AlignTop) << 40 << true << true;
    QTest::newRow("bottom right") << sans << 11.0 << "u"
                                  << "A" << int(Qt::AlignRight | Qt::AlignBottom) << 40 << true
                                  << true;
    // Only 8 pixels wide, so that the slanted letter can reach past the cell and both routes must
    // treat the overhang alike.
    QTest::newRow("ink beyond its advance") << sans << 11.0 << "i"
                                            << "A" << centre << 8 << true << true;
    QTest::newRow("wider than its cell") << wide << 11.0 << "i"
                                         << "W" << centre << 12 << true << true;
    QTest::newRow("large size") << sans << 80.0 << "biu"
                                << "W" << centre << 150 << true << true;
    QTest::newRow("left alone by layout") << probe << 11.0 << ""
                                          << "a" << centre << 40 << true << true;

    // Shaping may change these, so they go through text layout.
    QTest::newRow("changed by layout") << probe << 11.0 << ""
                                       << "b" << centre << 40 << false << true;
    QTest::newRow("combining mark alone") << probe << 11.0 << ""
                                          << "\u0301" << centre << 40 << false << true;
    QTest::newRow("combining mark the font lacks") << sans << 11.0 << ""
                                                   << "\u0301" << centre << 40 << false << true;
    // U+00E1 decomposes into "a" and U+0301. Layout can build it from those two, so drawing the
    // missing-glyph box directly would give another picture.
    QTest::newRow("missing but made of glyphs the font has")
        << probe << 11.0 << ""
        << "\u00E1" << centre << 40 << false << true;
    // Built from a QChar because a literal would end at the null and give an empty text.
    QTest::newRow("control character")
        << sans << 11.0 << "" << QString(QChar(0)) << centre << 40 << false << true;
    QTest::newRow("space") << sans << 11.0 << ""
                           << " " << centre << 40 << false << false;
    QTest::newRow("zero width space") << sans << 11.0 << ""
                                      << "\u200B" << centre << 40 << false << false;
    QTest::newRow("right-to-left letter") << sans << 11.0 << ""
                                          << "\u05D0" << centre << 40 << false << true;
}

// The reference is what the grid drew before: QPainter::drawText() in the cell's font.
void TestCellTextPainter::drawsAsTextLayoutDoes()
{
    QFETCH(QString, family);
    QFETCH(qreal, points);
    QFETCH(QString, style);
    QFETCH(QString, text);
    QFETCH(int, alignment);
    QFETCH(int, width);
    QFETCH(bool, asGlyph);
    QFETCH(bool, ink);

    const QFont font = gridFont(family, points, style);
    // QFontInfo names the font really in use. If another were substituted, both pictures would use
    // it and agree, and the row would prove nothing.
    QCOMPARE(QFontInfo(font).family(), family);
    const Cell cell = cellFor(font, width);
    const QImage expected = render(cell, [&](QPainter &painter) {
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(cell.rect, alignment | Qt::TextSingleLine, text);
    });

    CellTextPainter cellPainter;
    bool drawnAsGlyph = false;
    const QImage actual = render(cell, [&](QPainter &painter) {
        // A pen unlike the one used for the text: the picture shows that paint() draws in the
        // colour it is given, and the checks after it that the caller's pen comes back unchanged.
        const QPen pen(Qt::red, 3);
        painter.setPen(pen);
        drawnAsGlyph
            = cellPainter.drawsAsGlyph(painter, font, cell.rect, Qt::Alignment(alignment), text);
        cellPainter.paint(painter, font, Qt::black, cell.rect, Qt::Alignment(alignment), text);
        // A failed check here leaves only the lambda; the test goes on to the comparisons below,
        // but is still recorded as failed.
        QCOMPARE(painter.pen(), pen);
        QCOMPARE(painter.font(), QFont());
        QVERIFY(!painter.hasClipping());
    });
    QCOMPARE(drawnAsGlyph, asGlyph);
    // Checked on the reference, so that two blank images can't pass for a match where something
    // should show.
    QCOMPARE(hasInk(expected), ink);
    QCOMPARE(actual, expected);
}

// The test font has a regular face only: bold and italic are made from it.
void TestCellTextPainter::synthesizedStylesShow()
{
    const QString family = QStringLiteral("Lettrino Test Sans");
    // With a real bold or italic face installed, the pictures would differ without any synthesis.
    QCOMPARE(QFontDatabase::styles(family), QStringList {QStringLiteral("Regular")});
    const auto draw = [&](const QString &style) {
        const QFont font = gridFont(family, 20, style);
        const Cell cell = cellFor(font, 40);
        CellTextPainter cellPainter;
        return render(cell, [&](QPainter &painter) {
            // Makes sure the styles are tested on the glyph route and not on text layout, which
            // would show them too.
            QVERIFY(cellPainter.drawsAsGlyph(painter, font, cell.rect, Qt::AlignCenter,
                                             QStringLiteral("A")));
            cellPainter.paint(painter, font, Qt::black, cell.rect, Qt::AlignCenter,
                              QStringLiteral("A"));
        });
    };
    const QImage regular = draw(QString());
    // Were the regular picture blank, any mark at all would pass for a change of style.
    QVERIFY(hasInk(regular));
    QVERIFY(draw(QStringLiteral("b")) != regular);
    QVERIFY(draw(QStringLiteral("i")) != regular);
}

// Plain does not mean assigned: the unassigned U+50000 is plain, while U+E0FFF, unassigned but
// default-ignorable, is not. Nor does it mean visible letters in general, as scripts that need
// shaping are refused.
void TestCellTextPainter::plainCharacters_data()
{
    QTest::addColumn<uint>("character");
    QTest::addColumn<bool>("plain");

    QTest::newRow("latin letter") << uint('A') << true;
    QTest::newRow("digit") << uint('7') << true;
    QTest::newRow("ideograph") << 0x4E00u << true;
    QTest::newRow("hangul syllable") << 0xAC00u << true;
    QTest::newRow("unassigned") << 0x50000u << true;
    QTest::newRow("private use") << 0x10FFFDu << true;
    QTest::newRow("nonspacing mark") << 0x0301u << false;
    QTest::newRow("enclosing mark") << 0x20DDu << false;
    QTest::newRow("control") << 0x0009u << false;
    QTest::newRow("no-break space") << 0x00A0u << false;
    QTest::newRow("soft hyphen") << 0x00ADu << false;
    QTest::newRow("non-breaking hyphen") << 0x2011u << false;
    QTest::newRow("object replacement") << 0xFFFCu << false;
    QTest::newRow("variation selector") << 0xFE0Fu << false;
    QTest::newRow("hangul filler") << 0x3164u << false;
    QTest::newRow("unassigned default-ignorable") << 0xE0FFFu << false;
    QTest::newRow("hangul jamo") << 0x1100u << false;
    QTest::newRow("arabic letter") << 0x0628u << false;
    QTest::newRow("devanagari letter") << 0x0915u << false;
    QTest::newRow("thai letter") << 0x0E01u << false;
    // One past the last code point, 0x10FFFF; the column is a uint so that such a value can be
    // passed.
    QTest::newRow("beyond unicode") << 0x110000u << false;
}

void TestCellTextPainter::plainCharacters()
{
    QFETCH(uint, character);
    QFETCH(bool, plain);
    QCOMPARE(CellTextPainter::isPlainCharacter(character), plain);
}

// Fonts need a running application object, which this macro creates before the tests.
QTEST_MAIN(TestCellTextPainter)
#include "test_celltextpainter.moc"
