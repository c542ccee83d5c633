// The main window with a font whose glyphs are enormous for its em, chosen at start-up
// because it sorts first, then shown at other sizes; and the same with glyphs of slanted
// edges (diamonds and triangles), which the grid cuts to their cells before drawing. Outside the sanitizer build the
// process may not map more than 2 GiB, so a path that rasterises such a glyph whole
// fails here instead of taking the machine's memory.
#include "app/fontcatalog.h"
#include "app/fontlistbox.h"
#include "app/mainwindow.h"
#include "charmap/chargridmodel.h"
#include "charmap/fontviewwindow.h"
#include "charmap/glyphbounds.h"
#include "mainwindowfixture.h"
#include "testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QtMath>
#include <QRawFont>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QToolTip>

#include <sys/resource.h>

#include <memory>

using namespace lettrino;
using test::isInk;

namespace {

const QString kHostile = QStringLiteral("Lettrino Hostile Huge");
const QString kDiamond = QStringLiteral("Lettrino Hostile Diamond");
const QString kTriangle = QStringLiteral("Lettrino Hostile Triangle");
constexpr qint64 kGiB = qint64(1) << 30;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The most memory the process has held, from the kernel's own count.
qint64 peakResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

class TwoFonts : public FontCatalog
{
public:
    int count() override { return int(m_names.size()); }
    QString name(int index) override { return m_names.at(index); }

private:
    QStringList m_names {QStringLiteral("Lettrino Test Sans"), kHostile, kDiamond, kTriangle};
};

// Every window shown now drawn, the popups and tooltips among them.
void drawEveryWindow()
{
    QCoreApplication::processEvents();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            window->grab();
    }
}

} // namespace

class TestHostileFont : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void startUpChoosesItFirst();
    void shownAtEverySize_data();
    void shownAtEverySize();
    void clippedCellsStayInside();
    void detailsAndGoToStayBounded();
    void slantedEdgesClipped_data();
    void slantedEdgesClipped();
    void nextPageDrawnAheadStaysBounded();
    void anOrdinaryFaceAfterwards();

private:
    void showAll();
    std::unique_ptr<fmMain> window;
};

void TestHostileFont::initTestCase()
{
    if (!kSanitized) {
        const rlimit limit {rlim_t(2 * kGiB), rlim_t(2 * kGiB)};
        QCOMPARE(setrlimit(RLIMIT_AS, &limit), 0);
    }
    QVERIFY(!test::loadTestFonts().isEmpty());
    for (const char *file : {LETTRINO_HOSTILE_FONT, LETTRINO_DIAMOND_FONT, LETTRINO_TRIANGLE_FONT})
        QVERIFY(QFontDatabase::addApplicationFont(QString::fromUtf8(file)) >= 0);
    for (const QString &family : {kHostile, kDiamond, kTriangle})
        QVERIFY(QFontDatabase::hasFamily(family));

    window = test::startMainWindow(std::make_unique<TwoFonts>());
    QVERIFY(window);
}

// Everything on the window drawn now, with every cell's glyphs.
void TestHostileFont::showAll()
{
    QCoreApplication::processEvents();
    const QImage shot = window->grab().toImage();
    QVERIFY(!shot.isNull());
}

// The diamonds sort first; the tests after this one begin with the blocks.
void TestHostileFont::startUpChoosesItFirst()
{
    showAll();
    QCOMPARE(window->grid()->gridFont().family(), kDiamond);
    QCOMPARE(QFontInfo(window->grid()->gridFont()).family(), kDiamond);
    // The sample box keeps a face it can draw and says why.
    auto *sample = window->findChild<QLineEdit *>(QStringLiteral("txTypeDemo"));
    QVERIFY(sample);
    QVERIFY(QFontInfo(sample->font()).family() != kHostile);
    QCOMPARE(sample->toolTip(), GlyphBounds::sampleReason());
    QVERIFY(peakResidentBytes() < kGiB);

    const QList<QListWidgetItem *> found
        = window->fontList()->findItems(kHostile, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    window->fontList()->setCurrentItem(found.first());
    showAll();
    QCOMPARE(window->grid()->gridFont().family(), kHostile);
}

void TestHostileFont::shownAtEverySize_data()
{
    QTest::addColumn<QString>("size");
    for (const char *size : {"1", "16", "48", "100", "1000"})
        QTest::newRow(qPrintable(QStringLiteral("%1 pt").arg(QLatin1String(size))))
            << QString::fromLatin1(size);
}

void TestHostileFont::shownAtEverySize()
{
    QFETCH(QString, size);
    auto *box = window->findChild<QComboBox *>(QStringLiteral("cbFontSize"));
    QVERIFY(box);
    box->setEditText(size);
    QCOMPARE(window->grid()->FontSize(), size.toFloat());
    showAll();
    // Letters and the missing-glyph form are clipped to their cells; the full stop is an
    // ordinary glyph and drawn as any other.
    const QAbstractItemModel *cells = window->grid()->model();
    QVERIFY(cells->index(4, 1).data(CharGridModel::ClippedGlyphRole).toBool()); // A
    QVERIFY(cells->index(0, 0).data(CharGridModel::ClippedGlyphRole).toBool()); // U+0000
    QVERIFY(!cells->index(2, 14).data(CharGridModel::ClippedGlyphRole).toBool()); // .
    QVERIFY(cells->index(4, 1).data(Qt::ToolTipRole).toString().contains(GlyphBounds::cellReason()));
    QCOMPARE(cells->index(2, 14).data(Qt::ToolTipRole).toString(),
             QStringLiteral("U+002E FULL STOP"));
    QVERIFY2(peakResidentBytes() < kGiB, qPrintable(QString::number(peakResidentBytes())));
}

void TestHostileFont::clippedCellsStayInside()
{
    auto *box = window->findChild<QComboBox *>(QStringLiteral("cbFontSize"));
    box->setEditText(QStringLiteral("16"));
    FontViewWindow *grid = window->grid();
    QCoreApplication::processEvents();
    const QImage shot = grid->viewport()->grab().toImage();
    // "A" at row 4, column 1: its block rises from the baseline and ends at the middle of
    // the cell, where the advance of 4,096 em centres it. The lines round it stay.
    const QRect cell = grid->visualRect(grid->model()->index(4, 1));
    QVERIFY(shot.rect().contains(cell));
    QVERIFY(isInk(shot.pixel(cell.left() + 2, cell.center().y())));
    QVERIFY(!isInk(shot.pixel(cell.right() - 2, cell.center().y())));
    QVERIFY(!isInk(shot.pixel(cell.center().x() - 4, cell.bottom() + 1)));
    QVERIFY(!isInk(shot.pixel(cell.center().x() - 4, cell.top() - 1)));
}

void TestHostileFont::detailsAndGoToStayBounded()
{
    FontViewWindow *grid = window->grid();
    QCOMPARE(grid->gridFont().family(), kHostile);
    auto *popup = grid->findChild<QWidget *>(QStringLiteral("characterDetailsPopup"));
    QVERIFY(popup);

    // Hovering a cell tells its details without drawing the glyph large.
    const QPoint at = grid->visualRect(grid->model()->index(4, 1)).center();
    QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid->viewport(), &help);
    drawEveryWindow();
    QVERIFY(!popup->isVisible());
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY(QToolTip::text().startsWith(QStringLiteral("U+0041 LATIN CAPITAL LETTER A")));
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(4, 2));
    drawEveryWindow();
    QVERIFY(!popup->isVisible());

    // The go-to dialog lists its matches, drawn, and goes to the one chosen.
    QImage listed;
    test::ModalAnswerer answerer([&](QWidget *dialog) {
        auto *input = dialog->findChild<QLineEdit *>(QStringLiteral("goToInput"));
        if (!input || !input->text().isEmpty())
            return;
        QTest::keyClicks(input, QStringLiteral("latin capital letter"));
        listed = dialog->grab().toImage();
        input->setText(QStringLiteral("4E00"));
        QTest::keyClick(input, Qt::Key_Return);
    });
    QTest::keyClick(grid, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(answerer.answered(), 1);
    QVERIFY(!listed.isNull());
    QCOMPARE(window->pageBase(), 0x4E00);
    showAll();
    QVERIFY(peakResidentBytes() < kGiB);
    window->characterMap().showPageOf(0);
}

void TestHostileFont::slantedEdgesClipped_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("inkAbove");
    for (const char *size : {"1", "11", "72", "1000"}) {
        QTest::newRow(qPrintable(QStringLiteral("diamond %1 pt").arg(QLatin1String(size))))
            << kDiamond << QString::fromLatin1(size) << false;
        QTest::newRow(qPrintable(QStringLiteral("triangle %1 pt").arg(QLatin1String(size))))
            << kTriangle << QString::fromLatin1(size) << true;
    }
}

// "A" drawn by the grid's own delegate into a cell of a known place, as large as the test
// needs at any size: both shapes end on the baseline at the middle of the advance (half a
// unit left of the cell's middle), the diamond in a point, the triangle under a slope
// of 45 degrees with ink above it. Nothing lands outside the cell.
void TestHostileFont::slantedEdgesClipped()
{
    QFETCH(QString, family);
    QFETCH(QString, size);
    QFETCH(bool, inkAbove);
    FontListBox *list = window->fontList();
    const QList<QListWidgetItem *> found = list->findItems(family, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    list->setCurrentItem(found.first());
    window->findChild<QComboBox *>(QStringLiteral("cbFontSize"))->setEditText(size);
    showAll();
    FontViewWindow *grid = window->grid();
    QCOMPARE(grid->gridFont().family(), family);
    QCOMPARE(grid->FontSize(), size.toFloat());
    const QModelIndex a = grid->model()->index(4, 1);
    QVERIFY(a.data(CharGridModel::ClippedGlyphRole).toBool());

    // A cell a line high and wide enough round the tip, 40 pixels from the image's edges.
    const QRawFont raw = QRawFont::fromFont(grid->gridFont());
    const qreal unit = raw.pixelSize() / 16;
    QStyleOptionViewItem option;
    option.initFrom(grid->viewport());
    option.state = QStyle::State_Enabled;
    option.rect = QRect(40, 40, 120 + qCeil(unit), 40 + qCeil(raw.ascent() + raw.descent()));
    option.font = grid->gridFont();
    option.palette.setColor(QPalette::Text, Qt::black);
    QImage image(option.rect.size() + QSize(80, 80), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        grid->itemDelegate()->paint(&painter, option, a);
    }
    const QRect &cell = option.rect;
    const QPoint tip(qRound(cell.left() + cell.width() / 2.0 - unit / 2),
                     qRound(cell.top() + (cell.height() - raw.ascent() - raw.descent()) / 2
                            + raw.ascent()));
    QVERIFY(cell.adjusted(8, 8, -8, -8).contains(tip));
    QVERIFY(isInk(image.pixel(tip + QPoint(-4, 0))));
    QVERIFY(!isInk(image.pixel(tip + QPoint(4, 0))));
    QVERIFY(!isInk(image.pixel(tip + QPoint(-4, 8))));
    QCOMPARE(isInk(image.pixel(tip + QPoint(-4, -8))), inkAbove);
    QVERIFY(test::inkIn(image, cell) > 0);
    QCOMPARE(test::inkIn(image), test::inkIn(image, cell));
    QVERIFY(peakResidentBytes() < kGiB);
}

void TestHostileFont::nextPageDrawnAheadStaysBounded()
{
    // From the last page of the code space the next is page 0, whose letters are the
    // enormous blocks: drawn ahead by Qt's text drawing at 16 points they would end in
    // FreeType or beyond the 2 GiB the process may map. They are left for the step itself,
    // which draws them clipped.
    const QList<QListWidgetItem *> found = window->fontList()->findItems(kHostile, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    window->fontList()->setCurrentItem(found.first());
    auto *box = window->findChild<QComboBox *>(QStringLiteral("cbFontSize"));
    box->setEditText(QStringLiteral("16"));
    showAll();
    auto *pageUp = window->findChild<QPushButton *>(QStringLiteral("cmPageUp"));
    QVERIFY(pageUp);
    if (window->pageBase() != 0)
        window->findChild<QPushButton *>(QStringLiteral("cmPageDown"))->click();
    QTRY_COMPARE(window->pageBase(), 0);
    pageUp->click();
    QTRY_COMPARE(window->pageBase(), 0x10FF00);
    FontViewWindow *grid = window->grid();
    QTRY_COMPARE(grid->prefetchedPages(), (QList<char32_t> {0, 0x10FE00}));
    QVERIFY2(peakResidentBytes() < kGiB, qPrintable(QString::number(peakResidentBytes())));
    window->findChild<QPushButton *>(QStringLiteral("cmPageDown"))->click();
    QTRY_COMPARE(window->pageBase(), 0);
    showAll();
    QVERIFY(grid->model()->index(4, 1).data(CharGridModel::ClippedGlyphRole).toBool()); // A
}

void TestHostileFont::anOrdinaryFaceAfterwards()
{
    FontListBox *list = window->fontList();
    const QList<QListWidgetItem *> found
        = list->findItems(QStringLiteral("Lettrino Test Sans"), Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    list->setCurrentItem(found.first());
    showAll();
    auto *sample = window->findChild<QLineEdit *>(QStringLiteral("txTypeDemo"));
    QCOMPARE(QFontInfo(sample->font()).family(), QStringLiteral("Lettrino Test Sans"));
    QVERIFY(sample->toolTip().isEmpty());
    const QAbstractItemModel *cells = window->grid()->model();
    QVERIFY(!cells->index(4, 1).data(CharGridModel::ClippedGlyphRole).toBool());
    QCOMPARE(cells->index(4, 1).data(Qt::ToolTipRole).toString(),
             QStringLiteral("U+0041 LATIN CAPITAL LETTER A"));
}

QTEST_MAIN(TestHostileFont)
#include "test_hostilefont.moc"
