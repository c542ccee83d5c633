#include "pdflayout.h"
#include "testsupport.h"

#include "app/fmmain.h"
#include "app/fontlistbox.h"
#include "charmap/fontviewwindow.h"
#include "printing/printing.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cups/cups.h>

using namespace lettrino;

// Printing faults met through the whole window: each run ends with the program going on,
// the user told in Chinese what failed, the window enabled, nothing of the user's choice
// lost, and the next print run working.
class TestPrintingFaults : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void unwritablePdfPath_data();
    void unwritablePdfPath();
    void queueRemovedAfterSetup();
    void printServerGone();
    void oddFontsPrint();

private:
    // Triggers the print command; returns the texts of the message boxes it showed.
    QStringList printAndAnswer();
    void selectFonts(const QStringList &names);
    void checkStillWorking();
    PrinterChoice pdfChoice(const QString &file) const;

    std::unique_ptr<fmMain> window;
    QTemporaryDir dir;
};

void TestPrintingFaults::init()
{
    window = std::make_unique<fmMain>();
    window->Form_Load();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // A page other than the first and a style, to see that a failed run loses nothing.
    QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("cmPageDown")),
                      Qt::LeftButton);
    QTest::mouseClick(window->findChild<QWidget *>(QStringLiteral("Check1")), Qt::LeftButton);
}

void TestPrintingFaults::cleanup()
{
    cupsSetServer(nullptr);
    window.reset();
}

PrinterChoice TestPrintingFaults::pdfChoice(const QString &file) const
{
    PrinterChoice choice;
    choice.output = PrinterChoice::Output::PdfFile;
    choice.pdfFileName = file;
    return choice;
}

QStringList TestPrintingFaults::printAndAnswer()
{
    return test::closingMessageBoxes(
        [this] { window->findChild<QAction *>(QStringLiteral("mnPrintSample"))->trigger(); });
}

void TestPrintingFaults::selectFonts(const QStringList &names)
{
    FontListBox *list = window->fontList();
    list->clearSelection();
    for (const QString &name : names) {
        const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(name));
        found.first()->setSelected(true);
    }
}

void TestPrintingFaults::checkStillWorking()
{
    QVERIFY(window->isVisible());
    QVERIFY(window->isEnabled());
    QVERIFY(!QGuiApplication::overrideCursor());
    QCOMPARE(window->pageBase(), 0x100);
    QVERIFY(window->grid()->FontBold());
    QCOMPARE(window->fontList()->selectedCount() > 0, true);

    // The next run on a good target prints.
    const QString good = dir.filePath(QStringLiteral("after-fault.pdf"));
    window->printing().printer().setChoice(pdfChoice(good));
    const QStringList messages = printAndAnswer();
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    QVERIFY(QFileInfo(good).size() > 0);
    QVERIFY(!test::readPdfLayout(good).isEmpty());
    QVERIFY(window->isEnabled());
}

void TestPrintingFaults::unwritablePdfPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("folder that does not exist") << "/nonexistent-lettrino/dir/out.pdf";
    QTest::newRow("path is a folder") << "";
    QTest::newRow("inside a file") << "file-not-folder/out.pdf";
}

void TestPrintingFaults::unwritablePdfPath()
{
    QFETCH(QString, path);
    QFile blocker(dir.filePath(QStringLiteral("file-not-folder")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    if (path.isEmpty())
        path = dir.path();
    else if (!path.startsWith(u'/'))
        path = dir.filePath(path);

    selectFonts({QStringLiteral("Lettrino Test Sans")});
    window->printing().printer().setChoice(pdfChoice(path));
    const QStringList messages = printAndAnswer();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(QStringLiteral("PDF")), qPrintable(messages.first()));
    QVERIFY(messages.first().startsWith(QStringLiteral("打印样张失败")));
    checkStillWorking();
}

void TestPrintingFaults::queueRemovedAfterSetup()
{
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER")
        || qEnvironmentVariableIsEmpty("LETTRINO_CUPS_PPD"))
        LETTRINO_SKIP_WITHOUT_PRINT_SERVER();
    const QString queue = QStringLiteral("LettrinoGone%1").arg(QCoreApplication::applicationPid());
    const auto lpadmin = [](const QStringList &arguments) {
        QProcess process;
        process.start(QStringLiteral("lpadmin"), arguments);
        return process.waitForFinished(30000) && process.exitCode() == 0;
    };
    QVERIFY(lpadmin({"-p", queue, "-E", "-v", "file:///dev/null", "-P",
                     qEnvironmentVariable("LETTRINO_CUPS_PPD")}));
    PrinterChoice choice;
    choice.printerName = queue;
    window->printing().printer().setChoice(choice);
    QVERIFY(lpadmin({QStringLiteral("-x"), queue}));

    selectFonts({QStringLiteral("Lettrino Test Sans")});
    const QStringList messages = printAndAnswer();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(queue), qPrintable(messages.first()));
    checkStillWorking();
}

void TestPrintingFaults::printServerGone()
{
    if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
        LETTRINO_SKIP_WITHOUT_PRINT_SERVER();
    PrinterChoice choice;
    choice.printerName = QStringLiteral("LettrinoPDF");
    window->printing().printer().setChoice(choice);
    // From here the program reaches no print server, as when it was stopped.
    cupsSetServer(qPrintable(dir.filePath(QStringLiteral("stopped.sock"))));

    selectFonts({QStringLiteral("Lettrino Test Sans")});
    const QStringList messages = printAndAnswer();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(QStringLiteral("LettrinoPDF")),
             qPrintable(messages.first()));
    checkStillWorking();
}

void TestPrintingFaults::oddFontsPrint()
{
    // A font with no ASCII glyphs, one far too wide for a line, and a Chinese one.
    const QStringList odd = {QStringLiteral("Lettrino Test Symbol"),
                             QStringLiteral("Lettrino Test Wide"), QStringLiteral("测试黑体")};
    selectFonts(odd);
    const QString file = dir.filePath(QStringLiteral("odd.pdf"));
    window->printing().printer().setChoice(pdfChoice(file));
    const QStringList messages = printAndAnswer();
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    const QList<test::PdfPage> pages = test::readPdfLayout(file);
    QVERIFY(!pages.isEmpty());
    QString text;
    for (const test::PdfPage &page : pages)
        for (const test::PdfLine &line : page.lines)
            text += line.text.normalized(QString::NormalizationForm_KC) + u'\n';
    QVERIFY2(text.contains(QStringLiteral("Lettrino Test Symbol")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Lettrino Test Wide")));
    // The private font setup has glyphs for 测试 only; the rest of the name is not
    // printable there.
    QVERIFY2(text.contains(QStringLiteral("测试")), qPrintable(text));
    checkStillWorking();
}

QTEST_MAIN(TestPrintingFaults)
#include "test_printing_faults.moc"
