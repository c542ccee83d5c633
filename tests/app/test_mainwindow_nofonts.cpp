#include "app/mainwindow.h"
#include "app/fontlistbox.h"
#include "charmap/fontviewwindow.h"
#include "common/failure.h"
#include "mainwindowfixture.h"
#include "testsupport.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPushButton>
#include <QTest>

using namespace lettrino;

namespace {

// A screen font service whose count or single names cannot be read.
class BrokenCatalog : public FontCatalog
{
public:
    // A failingIndex of -1 equals no index below count(), so no name fails.
    BrokenCatalog(QStringList names, bool failCount, int failingIndex)
        : m_names(std::move(names)), m_failCount(failCount), m_failingIndex(failingIndex)
    { }
    int count() override
    {
        if (m_failCount)
            throw Failure("count unreadable");
        return int(m_names.size());
    }
    QString name(int index) override
    {
        if (index == m_failingIndex)
            throw Failure("name unreadable");
        return m_names.at(index);
    }

private:
    QStringList m_names;
    bool m_failCount;
    int m_failingIndex;
};

} // namespace

// Machines with no fonts, or whose font service fails: the program starts normally.
class TestMainWindowNoFonts : public QObject
{
    Q_OBJECT

private slots:
    void emptyFontSetupStarts();
    void brokenFontService_data();
    void brokenFontService();
};

void TestMainWindowNoFonts::emptyFontSetupStarts()
{
    // With no font files Qt still offers its generic families; they are listed as any.
    // The families are read before the window is made, as its font list reads them: once a
    // family is used, Qt's Windows font database also registers the typographic family
    // name of its fonts ("Noto Sans Anatolian Hieroglyphs" beside "Noto Sans AnatoHiero"),
    // a second name for a font already listed, so that families() grows as fonts are used.
    QStringList families = QFontDatabase::families();
    const std::unique_ptr<fmMain> window = test::startMainWindow();
    QVERIFY(window);
    QStringList listed = test::listEntries(window->fontList());
    listed.sort();
    families.sort();
    QCOMPARE(listed, families);
    QCOMPARE(window->grid()->FontSize(), 11.0f);
    QVERIFY(!QGuiApplication::overrideCursor());
}

void TestMainWindowNoFonts::brokenFontService_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<bool>("failCount");
    QTest::addColumn<int>("failingIndex");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("no fonts") << QStringList() << false << -1 << QStringList();
    // A name is there, but count() throws before it can be reached, so the list stays empty.
    QTest::newRow("count unreadable") << QStringList {"Serif"} << true << -1 << QStringList();
    // Only index 1, Monospace, is lost; the names around it are kept and come out sorted.
    QTest::newRow("one name unreadable") << QStringList {"Serif", "Monospace", "Sans Serif"}
                                         << false << 1 << QStringList {"Sans Serif", "Serif"};
    QTest::newRow("duplicates kept")
        << QStringList {"Serif", "Serif"} << false << -1 << QStringList {"Serif", "Serif"};
}

void TestMainWindowNoFonts::brokenFontService()
{
    QFETCH(QStringList, names);
    QFETCH(bool, failCount);
    QFETCH(int, failingIndex);
    QFETCH(QStringList, listed);

    const std::unique_ptr<fmMain> window
        = test::startMainWindow(std::make_unique<BrokenCatalog>(names, failCount, failingIndex));
    QVERIFY(window);

    QCOMPARE(test::listEntries(window->fontList()), listed);
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(window->grid()->FontSize(), 11.0f);
    if (listed.isEmpty()) {
        // No font was chosen: the grid keeps its initial face.
        QCOMPARE(window->grid()->FontName(), QStringLiteral("Tahoma"));
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("cmSelectAll")),
                          Qt::LeftButton);
        QCOMPARE(window->fontList()->selectedCount(), 0);
    } else {
        QCOMPARE(window->fontList()->selectedCount(), 1);
        QCOMPARE(window->fontList()->currentRow(), 0);
    }
}

QTEST_MAIN(TestMainWindowNoFonts)
#include "test_mainwindow_nofonts.moc"
