// Header sections drawn once for each look and copied: the header shows the very pixels
// the style draws for each section, after the sections change state, size or palette too.

#include "charmap/headersections.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include <memory>

namespace {

// Two identical tables are shown, one with headers painted by the style and one whose headers went
// through drawHeaderSectionsOnce, and their header images must be equal before and after a change.
// Each value here is one data row, carried as an int, and picks the case in the switch that
// applies the same change to both tables.
enum Change { Unchanged, CurrentCell, Pressed, Resized, OtherPalette, Disabled };

// A grid like the character map's: 16 by 16 cells under headings 0 to F.
std::unique_ptr<QTableView> makeGrid(QStandardItemModel &model)
{
    auto view = std::make_unique<QTableView>();
    // The view does not own the model, so the model must outlive it. Two views on one model still
    // have separate selection models, so each needs its own current cell.
    view->setModel(&model);
    view->resize(640, 480);
    return view;
}

QImage drawn(QHeaderView *header)
{
    // Grabbing the header renders its viewport child too, and QImage equality compares pixels, so
    // a single differing pixel fails the test.
    return header->grab().toImage();
}

} // namespace

class TestHeaderSections : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sectionsAsTheStyleDrawsThem_data();
    void sectionsAsTheStyleDrawsThem();

private:
    QStandardItemModel m_model {16, 16};
};

void TestHeaderSections::initTestCase()
{
    const QStringList headings {"0", "1", "2", "3", "4", "5", "6", "7",
                                "8", "9", "A", "B", "C", "D", "E", "F"};
    m_model.setHorizontalHeaderLabels(headings);
    m_model.setVerticalHeaderLabels(headings);
}

void TestHeaderSections::sectionsAsTheStyleDrawsThem_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("unchanged") << int(Unchanged);
    QTest::newRow("current cell highlights its headings") << int(CurrentCell);
    QTest::newRow("a section held down") << int(Pressed);
    QTest::newRow("one section wider, all rows taller") << int(Resized);
    QTest::newRow("another palette") << int(OtherPalette);
    QTest::newRow("disabled") << int(Disabled);
}

void TestHeaderSections::sectionsAsTheStyleDrawsThem()
{
    QFETCH(int, change);
    const auto styled = makeGrid(m_model);
    const auto copied = makeGrid(m_model);
    lettrino::drawHeaderSectionsOnce(copied->horizontalHeader());
    lettrino::drawHeaderSectionsOnce(copied->verticalHeader());
    styled->show();
    copied->show();
    QVERIFY(QTest::qWaitForWindowExposed(styled.get()));
    QVERIFY(QTest::qWaitForWindowExposed(copied.get()));

    // Drawn before the change, so that images of the sections' old looks are at hand.
    QCOMPARE(drawn(copied->horizontalHeader()), drawn(styled->horizontalHeader()));
    QCOMPARE(drawn(copied->verticalHeader()), drawn(styled->verticalHeader()));
    for (QTableView *view : {styled.get(), copied.get()}) {
        switch (change) {
        case CurrentCell:
            view->setCurrentIndex(m_model.index(2, 3));
            break;
        case Pressed: {
            QHeaderView *header = view->horizontalHeader();
            // Viewport coordinates of the middle of section 4, clear of the edges, where a press
            // would start a resize instead.
            const QPoint middle(header->sectionViewportPosition(4) + header->sectionSize(4) / 2,
                                header->height() / 2);
            // No release follows, so the section is still down when the headers are grabbed below.
            QTest::mousePress(header->viewport(), Qt::LeftButton, Qt::NoModifier, middle);
            break;
        }
        case Resized:
            // Only section 5 changes width, but the sections after it move as well, so both a new
            // size and new positions are tested.
            view->horizontalHeader()->resizeSection(5, 71);
            view->verticalHeader()->setDefaultSectionSize(37);
            break;
        case OtherPalette: {
            QPalette palette = view->horizontalHeader()->palette();
            palette.setColor(QPalette::Button, QColor(0x40, 0x90, 0x60));
            palette.setColor(QPalette::Window, QColor(0x90, 0x40, 0x60));
            view->horizontalHeader()->setPalette(palette);
            view->verticalHeader()->setPalette(palette);
            break;
        }
        case Disabled:
            // The headers are children of the view and become disabled with it.
            view->setEnabled(false);
            break;
        default:
            break;
        }
    }
    // An image kept from the first grab and wrongly reused would show up here, for example section
    // 5 at its old width instead of 71.
    QCOMPARE(drawn(copied->horizontalHeader()), drawn(styled->horizontalHeader()));
    QCOMPARE(drawn(copied->verticalHeader()), drawn(styled->verticalHeader()));
}

QTEST_MAIN(TestHeaderSections)
#include "test_headersections.moc"
