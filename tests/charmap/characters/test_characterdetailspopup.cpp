/*
 * Shows the details popup next to a grid cell and checks what a user or a screen reader meets
 * there: glyph, text, links, hiding and position. Most tests pass showFor() a code point, the
 * coverage font, its CellCoverage and the cell's rectangle, then find the labels by object name,
 * so those names are part of what the popup must keep. Following a link is expected to emit one
 * signal and hide the popup. The position is tested twice: as plain arithmetic on made-up
 * rectangles, and for a real popup on the primary screen.
 */
#include "charmap/characters/cellcoverage.h"
#include "charmap/characters/characterdetailspopup.h"

#include "coveragefonts.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QDialog>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace lettrino;

class TestCharacterDetailsPopup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void content_data();
    void content();
    void variantLinkGoesToItsCharacter();
    void fontsLinkAsksAboutItsCharacter_data();
    void fontsLinkAsksAboutItsCharacter();
    void gapIsOnTheWayIn();
    void hidesWhenADialogTakesTheFocus();
    void glyphIsLarge();
    void placement_data();
    void placement();
    void staysOnScreen_data();
    void staysOnScreen();
};

void TestCharacterDetailsPopup::initTestCase()
{
    QVERIFY(test::loadCoverageFonts());
}

void TestCharacterDetailsPopup::content_data()
{
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<QString>("glyph");
    QTest::addColumn<QString>("nameLine");
    // Also decides whether the line about a missing glyph is expected: content() demands it
    // exactly when this is false.
    QTest::addColumn<bool>("hasGlyph");

    QTest::newRow("ASCII letter") << 0x61u << "a" << "LATIN SMALL LETTER A" << true;
    QTest::newRow("CJK ideograph") << 0x4E00u << "\u4E00" << "CJK UNIFIED IDEOGRAPH-4E00" << true;
    QTest::newRow("emoji") << 0x1F600u << "\U0001F600" << "GRINNING FACE" << true;
    // The label still receives the character itself when the font cannot draw it.
    QTest::newRow("unassigned") << 0x0378u << "\u0378" << "未分配的码位" << false;
    QTest::newRow("private use") << 0xE000u << "\uE000" << "私用区字符" << true;
    QTest::newRow("noncharacter") << 0xFFFEu << "\uFFFE" << "非字符" << false;
    // A combining mark needs a base to sit on, so U+25CC, the dotted circle, is put before it. The
    // name and the glyph flag remain those of the mark.
    QTest::newRow("combining mark on circle")
        << 0x0301u << "\u25CC\u0301" << "COMBINING ACUTE ACCENT" << true;
}

void TestCharacterDetailsPopup::content()
{
    QFETCH(uint, codePoint);
    QFETCH(QString, glyph);
    QFETCH(QString, nameLine);
    QFETCH(bool, hasGlyph);

    CharacterDetailsPopup popup;
    popup.showFor(codePoint, test::coverageFont(), CellCoverage(test::coverageFont()),
                  QRect(100, 100, 30, 30));
    QVERIFY(popup.isVisible());
    QVERIFY(popup.windowFlags() & Qt::ToolTip);

    const auto *glyphLabel = popup.findChild<QLabel *>(QStringLiteral("characterDetailsGlyph"));
    const auto *linesLabel = popup.findChild<QLabel *>(QStringLiteral("characterDetailsLines"));
    // Both pointers are dereferenced below, and findChild() returns null when no child has the
    // name.
    QVERIFY(glyphLabel && linesLabel);
    QCOMPARE(glyphLabel->text(), glyph);
    QCOMPARE(glyphLabel->font().family(), test::kCoverageFamily);
    // Keeps Qt from borrowing the glyph from another font, which would hide that this font lacks
    // it.
    QVERIFY(glyphLabel->font().styleStrategy() & QFont::NoFontMerging);

    // The popup adds one link after the details. Its href, "fonts", is the string that
    // linkActivated later delivers.
    QCOMPARE(linesLabel->text(),
             popup.details().linesHtml() + QStringLiteral("<br><a href=\"fonts\">包含此字符的字体…</a>"));
    const QStringList lines = popup.details().lines();
    // Pads to at least four hex digits and then raises the case: 0x61 gives "U+0061", 0x1F600
    // gives "U+1F600".
    QCOMPARE(lines.value(0), QStringLiteral("U+%1").arg(codePoint, 4, 16, QLatin1Char('0')).toUpper());
    QCOMPARE(lines.value(1), nameLine);
    QCOMPARE(lines.contains(QStringLiteral("此字体没有这个字符的字形")), !hasGlyph);

    // A screen reader gets the code point and name from the glyph, and every line.
    QCOMPARE(glyphLabel->accessibleName(), lines.value(0) + QLatin1Char(' ') + nameLine);
    QCOMPARE(popup.accessibleDescription(), lines.join(QStringLiteral("，")));
    QVERIFY(!popup.accessibleName().isEmpty());
}

void TestCharacterDetailsPopup::variantLinkGoesToItsCharacter()
{
    CharacterDetailsPopup popup;
    // The spy must exist before the link is followed, since it records only what is emitted after
    // its construction.
    QSignalSpy activated(&popup, &CharacterDetailsPopup::codePointActivated);
    popup.showFor(0x9F8D, test::coverageFont(), CellCoverage(test::coverageFont()),
                  QRect(100, 100, 30, 30));
    auto *linesLabel = popup.findChild<QLabel *>(QStringLiteral("characterDetailsLines"));
    QVERIFY(linesLabel);
    QVERIFY(linesLabel->text().contains(QStringLiteral("<a href=\"U+9F99\">龙</a>")));
    // Emitting the label's own signal replaces a mouse click, so the test does not depend on where
    // the link is laid out.
    emit linesLabel->linkActivated(QStringLiteral("U+9F99"));
    QCOMPARE(activated.size(), 1);
    // The first index picks the emission, the second its argument.
    QCOMPARE(activated.at(0).at(0).value<char32_t>(), char32_t(0x9F99));
    QVERIFY(!popup.isVisible());
}

void TestCharacterDetailsPopup::fontsLinkAsksAboutItsCharacter_data()
{
    QTest::addColumn<uint>("codePoint");
    QTest::newRow("letter") << 0x41u;
    // The question which fonts have a character matters most when the current one does not, so the
    // link must work here too.
    QTest::newRow("ideograph the font lacks") << 0x4E2Du;
    // Needs more than 16 bits, so a code point cut down to one UTF-16 unit on its way to the
    // signal would show.
    QTest::newRow("beyond the BMP") << 0x20000u;
}

void TestCharacterDetailsPopup::fontsLinkAsksAboutItsCharacter()
{
    QFETCH(uint, codePoint);
    CharacterDetailsPopup popup;
    QSignalSpy asked(&popup, &CharacterDetailsPopup::fontsWithCharacterRequested);
    QSignalSpy activated(&popup, &CharacterDetailsPopup::codePointActivated);
    popup.showFor(codePoint, test::coverageFont(), CellCoverage(test::coverageFont()),
                  QRect(100, 100, 30, 30));
    auto *linesLabel = popup.findChild<QLabel *>(QStringLiteral("characterDetailsLines"));
    QVERIFY(linesLabel);
    emit linesLabel->linkActivated(QStringLiteral("fonts"));
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.at(0).at(0).value<char32_t>(), char32_t(codePoint));
    // Both kinds of link arrive through the same label signal; "fonts" must not be taken for a
    // code point to go to.
    QCOMPARE(activated.size(), 0);
    QVERIFY(!popup.isVisible());
}

void TestCharacterDetailsPopup::gapIsOnTheWayIn()
{
    // The pointer crosses the gap between cell and popup to reach the links; the grid
    // must not move the popup to the cell under the gap meanwhile.
    CharacterDetailsPopup popup;
    const QRect cell(100, 100, 30, 30);
    popup.showFor(0x9F8D, test::coverageFont(), CellCoverage(test::coverageFont()), cell);
    const QRect frame = popup.frameGeometry();
    // QRect::right() is the last pixel inside, here 100 + 30 - 1 = 129, so the popup starts at 129
    // + 1 + 4 = 134 and the gap covers x = 130 to 133.
    QCOMPARE(frame.left(), cell.right() + 1 + 4);
    // x = 131 lies in the gap at the height of the cell. The next checks leave it in turn: into
    // the cell, into the popup, and below the popup's lower edge.
    QVERIFY(popup.onWayIn(QPoint(cell.right() + 2, cell.center().y())));
    QVERIFY(!popup.onWayIn(cell.center()));
    QVERIFY(!popup.onWayIn(QPoint(frame.left() + 2, cell.center().y())));
    QVERIFY(!popup.onWayIn(QPoint(cell.right() + 2, frame.bottom() + 5)));
    popup.hide();
    // The same point as the first check, so the different answer can come only from the popup
    // being hidden.
    QVERIFY(!popup.onWayIn(QPoint(cell.right() + 2, cell.center().y())));
}

void TestCharacterDetailsPopup::hidesWhenADialogTakesTheFocus()
{
    // The grid gets no Leave while a dialog is open over it; closing the dialog with Esc
    // must not find the popup still there.
    QWidget window;
    window.resize(300, 200);
    window.show();
    window.activateWindow();
    // The popup must start out over an active window; otherwise there would be no focus for the
    // dialog to take.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto *popup = new CharacterDetailsPopup(&window);
    popup->showFor(0x4E00, test::coverageFont(), CellCoverage(test::coverageFont()),
                   QRect(100, 100, 30, 30));
    QVERIFY(popup->isVisible());
    // Declared after its parent and therefore destroyed first. In the other order the window would
    // try to delete a child that lives on the stack.
    QDialog dialog(&window);
    dialog.open();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // Waits with the event loop running, because the hiding may follow the activation a little
    // later.
    QTRY_VERIFY(!popup->isVisible());
    dialog.reject();
    QVERIFY(!popup->isVisible());
}

void TestCharacterDetailsPopup::glyphIsLarge()
{
    // The test font's box glyph rises 0.7 em: at 48 px and more, at least 33 px of ink.
    CharacterDetailsPopup popup;
    popup.showFor('H', test::coverageFont(), CellCoverage(test::coverageFont()),
                  QRect(100, 100, 20, 20));
    auto *glyphLabel = popup.findChild<QLabel *>(QStringLiteral("characterDetailsGlyph"));
    QVERIFY(glyphLabel);
    const QImage image = glyphLabel->grab().toImage();
    // Takes the corner pixel as the background, which requires the glyph to stay clear of the
    // corner.
    const QRgb background = image.pixel(0, 0);
    // Starting values beyond both ends: if no pixel differs, the height computed below is negative
    // and the check fails.
    int top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // The grabbed image is in device pixels. At a ratio of 2, 68 inked rows make 34, and a
    // fraction such as 33.6 is cut to 33.
    const int inkPixels = (bottom - top + 1) / image.devicePixelRatio();
    QVERIFY2(inkPixels >= 33, qPrintable(QString::number(inkPixels)));
}

void TestCharacterDetailsPopup::placement_data()
{
    // The first choice is right of the cell and level with its top: x = 100 + 30 + 4 = 134.
    QTest::addColumn<QRect>("cell");
    QTest::addColumn<QPoint>("topLeft");

    // A 200 x 150 popup on a 1000 x 800 screen, 4 px from the cell.
    QTest::newRow("right of the cell") << QRect(100, 100, 30, 30) << QPoint(134, 100);
    // On the right it would end at 934 + 200, past 1000, so it goes left: 900 - 4 - 200 = 696.
    QTest::newRow("left near the right edge") << QRect(900, 100, 30, 30) << QPoint(696, 100);
    // 780 + 150 passes the bottom, so the top is raised to 800 - 150 = 650.
    QTest::newRow("raised near the bottom") << QRect(100, 780, 30, 20) << QPoint(134, 650);
    QTest::newRow("left and raised in the corner") << QRect(960, 770, 30, 30) << QPoint(756, 650);
    QTest::newRow("cell partly off the left edge") << QRect(-20, 100, 30, 30) << QPoint(14, 100);
    // A top above the screen is brought down to 0.
    QTest::newRow("cell above the screen") << QRect(100, -50, 30, 30) << QPoint(134, 0);
}

void TestCharacterDetailsPopup::placement()
{
    QFETCH(QRect, cell);
    QFETCH(QPoint, topLeft);

    QCOMPARE(CharacterDetailsPopup::placement(QSize(200, 150), cell, QRect(0, 0, 1000, 800)),
             topLeft);
}

void TestCharacterDetailsPopup::staysOnScreen_data()
{
    // Offset from the last available pixel to the cell's top left corner; with a 28 px cell, -30
    // leaves it just inside.
    QTest::addColumn<QPoint>("cellFromBottomRight");

    QTest::newRow("bottom right corner") << QPoint(-30, -30);
    QTest::newRow("right edge") << QPoint(-30, -600);
}

void TestCharacterDetailsPopup::staysOnScreen()
{
    QFETCH(QPoint, cellFromBottomRight);

    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect cell(available.bottomRight() + cellFromBottomRight, QSize(28, 28));
    CharacterDetailsPopup popup;
    popup.showFor(0x4E00, test::coverageFont(), CellCoverage(test::coverageFont()), cell);
    QVERIFY(available.contains(popup.frameGeometry()));
    // Moving the popup back onto the screen must not push it over the very cell it describes.
    QVERIFY(!popup.frameGeometry().intersects(cell));
}

QTEST_MAIN(TestCharacterDetailsPopup)
#include "test_characterdetailspopup.moc"
