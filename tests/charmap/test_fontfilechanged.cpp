// The main window while the file of a font it shows, or is about to show, is changed
// under it: cut short, written over with another font, replaced or removed. The fonts
// are private copies in a private font setup, made before the application starts; each
// case has a font of its own (make_volatile_fonts.py), since a file written to is never
// read again in the run.
//
// What cannot be survived: Qt draws the window's Chinese text from the first font that has
// Chinese characters, with that font's file opened once for every label; a change in place
// of that file is read by the next label laid out. So these fonts have no Chinese.
#include "app/fontcatalog.h"
#include "app/fontlistbox.h"
#include "app/mainwindow.h"
#include "charmap/fontinfo/fontinfodialog.h"
#include "charmap/fontinfo/fontswithcharacterdialog.h"
#include "charmap/fontviewwindow.h"
#include "common/facefile.h"
#include "fakewindow.h"
#include "printing/printmodule.h"
#include "printing/printsamples.h"
#include "recordingdevice.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>
#include <utility>

using namespace lettrino;
using test::inkIn;

namespace {

const QString kSteady = QStringLiteral("Lettrino Test Sans");

QString volatileFamily(int n)
{
    return QStringLiteral("Lettrino Volatile %1").arg(n);
}

// The private font folder, filled before the application starts.
QTemporaryDir *fontHome = nullptr;

QString fontFile(int n)
{
    return fontHome->filePath(QStringLiteral("fonts/LettrinoVolatile%1.ttf").arg(n));
}

bool setUpFonts()
{
    fontHome = new QTemporaryDir();
    if (!fontHome->isValid() || !QDir(fontHome->path()).mkdir(QStringLiteral("fonts")))
        return false;
    const QString fonts = fontHome->filePath(QStringLiteral("fonts"));
    bool copied = QFile::copy(QStringLiteral(LETTRINO_TEST_FONT_DIR "/LettrinoTestSans.ttf"),
                              fonts + QStringLiteral("/LettrinoTestSans.ttf"));
    for (int n = 1; n <= 8; ++n) {
        copied = copied
            && QFile::copy(QStringLiteral(LETTRINO_VOLATILE_FONT_DIR "/LettrinoVolatile%1.ttf").arg(n),
                           fontFile(n));
    }
    // The window's designed faces all fall to the steady font.
    QFile config(fontHome->filePath(QStringLiteral("fonts.conf")));
    if (!copied || !config.open(QIODevice::WriteOnly))
        return false;
    config.write(QStringLiteral("<?xml version=\"1.0\"?>\n<fontconfig>\n"
                                "  <dir>%1</dir>\n  <cachedir>%2</cachedir>\n"
                                "  <match><edit name=\"family\" mode=\"prepend_first\" binding=\"strong\">"
                                "<string>%3</string></edit></match>\n</fontconfig>\n")
                     .arg(fonts, fontHome->filePath(QStringLiteral("cache")), kSteady)
                     .toUtf8());
    config.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(config.fileName()));
    return true;
}

class Catalog : public FontCatalog
{
public:
    Catalog()
    {
        m_names << kSteady;
        for (int n = 1; n <= 8; ++n)
            m_names << volatileFamily(n);
    }
    int count() override { return int(m_names.size()); }
    QString name(int index) override { return m_names.at(index); }

private:
    QStringList m_names;
};

enum class Change { TruncateTo0, TruncateTo4KiB, TruncateToHalf, OverwriteWithOther, Rename, Remove };

bool change(const QString &path, Change how)
{
    QFile file(path);
    switch (how) {
    case Change::TruncateTo0:
        return file.resize(0);
    case Change::TruncateTo4KiB:
        return file.resize(4096);
    case Change::TruncateToHalf:
        return file.resize(file.size() / 2);
    case Change::OverwriteWithOther: {
        // Into the same file, as cp does: another font's bytes where the face was.
        QFile other(QStringLiteral(LETTRINO_TEST_FONT_DIR "/LettrinoTestHan.ttf"));
        if (!other.open(QIODevice::ReadOnly) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        return file.write(other.readAll()) > 0;
    }
    case Change::Rename: {
        // A package upgrade: a new file renamed into place, the opened one left to the
        // program.
        const QString fresh = path + QStringLiteral(".new");
        return QFile::copy(path, fresh) && ::rename(QFile::encodeName(fresh), QFile::encodeName(path)) == 0;
    }
    case Change::Remove:
        return file.remove();
    }
    return false;
}

} // namespace

class TestFontFileChanged : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void changedWhileShown_data();
    void changedWhileShown();
    void goneBeforeChosen_data();
    void goneBeforeChosen();
    void sheetNamesTheReason();
    void fontsWithCharacterSkipWrittenFaces();

private:
    void choose(const QString &family);
    void useEverything();
    QImage gridShot();
    std::unique_ptr<fmMain> window;
};

void TestFontFileChanged::initTestCase()
{
    QVERIFY(fontHome && fontHome->isValid());
    for (int n = 1; n <= 8; ++n)
        QVERIFY(QFontDatabase::hasFamily(volatileFamily(n)));
    window = std::make_unique<fmMain>(std::make_unique<Catalog>());
    window->Form_Load();
    window->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QCOMPARE(window->grid()->gridFont().family(), kSteady);
}

void TestFontFileChanged::cleanupTestCase()
{
    window.reset();
}

void TestFontFileChanged::choose(const QString &family)
{
    const QList<QListWidgetItem *> found = window->fontList()->findItems(family, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    window->fontList()->setCurrentItem(found.first());
    QCoreApplication::processEvents();
}

QImage TestFontFileChanged::gridShot()
{
    return window->grid()->viewport()->grab().toImage();
}

// What a user does next: a click in the grid (on "Q", below the "A" that the tests look
// at), a hover, typing into the sample box, and everything drawn.
void TestFontFileChanged::useEverything()
{
    FontViewWindow *grid = window->grid();
    const QPoint cell = grid->visualRect(grid->model()->index(5, 1)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
    QHelpEvent help(QEvent::ToolTip, cell, grid->viewport()->mapToGlobal(cell));
    QApplication::sendEvent(grid->viewport(), &help);
    auto *sample = window->findChild<QLineEdit *>(QStringLiteral("txTypeDemo"));
    QTest::keyClicks(sample, QStringLiteral("Bq"));
    QCoreApplication::processEvents();
    for (QWidget *shown : QApplication::topLevelWidgets()) {
        if (shown->isVisible())
            shown->grab();
    }
    QCoreApplication::processEvents();
}

void TestFontFileChanged::changedWhileShown_data()
{
    QTest::addColumn<int>("font");
    QTest::addColumn<int>("how");
    QTest::addColumn<bool>("stillShown");
    QTest::newRow("cut to 0 bytes") << 1 << int(Change::TruncateTo0) << false;
    QTest::newRow("cut to 4 KiB") << 2 << int(Change::TruncateTo4KiB) << false;
    QTest::newRow("cut to half") << 3 << int(Change::TruncateToHalf) << false;
    QTest::newRow("written over by another font") << 4 << int(Change::OverwriteWithOther) << false;
    QTest::newRow("replaced by a new file") << 5 << int(Change::Rename) << true;
    QTest::newRow("removed") << 6 << int(Change::Remove) << true;
}

// A file written to is never read again: the grid is empty and says why, the page label
// and the sample box say it too. A file replaced or removed leaves the opened face as it
// was, and it is still shown.
void TestFontFileChanged::changedWhileShown()
{
    QFETCH(int, font);
    QFETCH(int, how);
    QFETCH(bool, stillShown);
    const QString family = volatileFamily(font);
    choose(family);
    FontViewWindow *grid = window->grid();
    QCOMPARE(grid->gridFont().family(), family);
    auto *sample = window->findChild<QLineEdit *>(QStringLiteral("txTypeDemo"));
    QCOMPARE(QFontInfo(sample->font()).family(), family);
    QVERIFY(sample->toolTip().isEmpty());
    const QRect cell = grid->visualRect(grid->model()->index(4, 1));
    QVERIFY(inkIn(gridShot(), cell) > 0);

    QVERIFY(change(fontFile(font), Change(how)));
    useEverything();
    // A size not shown before: the font system opens the face anew at it.
    auto *size = window->findChild<QComboBox *>(QStringLiteral("cbFontSize"));
    size->setEditText(QString::number(10 + font));
    useEverything();

    const QString problem = faceFileProblem(family);
    auto *label = window->findChild<QLabel *>(QStringLiteral("lbUnicodePage"));
    QVERIFY(label);
    if (stillShown) {
        QVERIFY(problem.isEmpty());
        QVERIFY(grid->accessibleDescription().isEmpty());
        QVERIFY(inkIn(gridShot(), cell) > 0);
        QCOMPARE(QFontInfo(sample->font()).family(), family);
        return;
    }
    QVERIFY(problem.contains(fontFile(font)));
    QCOMPARE(grid->accessibleDescription(), problem);
    QVERIFY(label->toolTip().startsWith(problem));
    QCOMPARE(inkIn(gridShot(), cell), 0);
    QVERIFY(QFontInfo(sample->font()).family() != family);
    QCOMPARE(sample->toolTip(), problem);
    QVERIFY(sample->text().contains(QStringLiteral("Bq")));

    // 字体信息 reads nothing from the changed file and says why.
    window->findChild<QAction *>(QStringLiteral("mnFontInfo"))->trigger();
    auto *info = window->findChild<fontinfo::FontInfoDialog *>();
    QVERIFY(info);
    QVERIFY(!info->info().opened);
    QCOMPARE(info->info().problems.value(0), problem);
    info->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Chosen again, it stays refused; another font is shown as usual afterwards.
    choose(kSteady);
    choose(family);
    useEverything();
    QCOMPARE(grid->accessibleDescription(), problem);
    choose(kSteady);
    QVERIFY(grid->accessibleDescription().isEmpty());
    QVERIFY(inkIn(gridShot(), cell) > 0);
}

void TestFontFileChanged::goneBeforeChosen_data()
{
    QTest::addColumn<int>("font");
    QTest::addColumn<int>("how");
    QTest::newRow("removed") << 7 << int(Change::Remove);
    QTest::newRow("cut to 0 bytes") << 8 << int(Change::TruncateTo0);
}

// A face that cannot be opened is not drawn in the face Qt puts in its place.
void TestFontFileChanged::goneBeforeChosen()
{
    QFETCH(int, font);
    QFETCH(int, how);
    const QString family = volatileFamily(font);
    QVERIFY(change(fontFile(font), Change(how)));
    choose(family);
    useEverything();
    FontViewWindow *grid = window->grid();
    QCOMPARE(grid->FontName(), family);
    const QString problem = grid->accessibleDescription();
    QVERIFY(problem.contains(QStringLiteral("无法打开字体“%1”").arg(family)));
    QCOMPARE(problem, faceProblem(grid->gridFont()));
    QCOMPARE(inkIn(gridShot(), grid->visualRect(grid->model()->index(4, 1))), 0);
    auto *sample = window->findChild<QLineEdit *>(QStringLiteral("txTypeDemo"));
    QCOMPARE(sample->toolTip(), problem);
    choose(kSteady);
}

// After the cases above: a sheet of a sound face, one written to while shown and one
// removed before it was chosen. The device draws each face as Qt opens it.
void TestFontFileChanged::sheetNamesTheReason()
{
    test::RecordingDevice device;
    device.faceFor = [](const test::RecordingDevice::Font &font, const QString &) {
        QFont opened(font.face);
        opened.setStyleStrategy(QFont::NoFontMerging);
        return QFontInfo(opened).family();
    };
    test::FakeWindow printing;
    const QString written = volatileFamily(1);
    const QString removed = volatileFamily(7);
    printing.items = {{kSteady, true}, {written, true}, {removed, true}};
    test::FakeMessages messages;
    Module1 module(device);
    module.HeaderFontName = kSteady;
    PrintSampleCommand(module, printing, messages);
    QVERIFY(messages.errors.isEmpty());

    // What is printed after each name line, up to the next empty line, and in which faces.
    const auto after = [&](const QString &name) {
        QString text;
        QStringList faces;
        for (qsizetype i = 0; i < device.lines.size(); ++i) {
            if (device.lines.at(i).text != name || device.lines.at(i).font.size != 12.0f)
                continue;
            for (++i; i < device.lines.size() && !device.lines.at(i).text.isEmpty(); ++i) {
                text += device.lines.at(i).text;
                faces << device.lines.at(i).font.face;
            }
            break;
        }
        faces.removeDuplicates();
        return std::make_pair(text, faces);
    };
    QCOMPARE(after(kSteady).first, Module1::PrintableAscii());
    QCOMPARE(after(kSteady).second, QStringList {kSteady});
    QCOMPARE(after(written).first, faceFileProblem(written));
    QCOMPARE(after(written).second, QStringList {kSteady});
    QVERIFY(after(removed).first.startsWith(QStringLiteral("无法打开字体“%1”").arg(removed)));
    QCOMPARE(after(removed).second, QStringList {kSteady});
    for (const test::RecordingDevice::Line &line : device.lines)
        QVERIFY(line.font.face != written && line.font.face != removed);
}

// After the rows above, the faces written to are listed among the fonts that hold a
// character, each in the dialog's own face with the reason, and the dialog draws.
void TestFontFileChanged::fontsWithCharacterSkipWrittenFaces()
{
    choose(kSteady);
    window->grid()->selectCodePoint(U'A');
    window->findChild<QAction *>(QStringLiteral("mnFontsWithCharacter"))->trigger();
    auto *holders = window->findChild<fontinfo::FontsWithCharacterDialog *>();
    QVERIFY(holders);
    QTRY_VERIFY(holders->answered());
    for (int font = 1; font <= 4; ++font) {
        const QString family = volatileFamily(font);
        const QList<QListWidgetItem *> entry = holders->list()->findItems(family, Qt::MatchEndsWith);
        QCOMPARE(entry.size(), 1);
        QVERIFY(!faceFileProblem(family).isEmpty());
        QCOMPARE(entry.first()->toolTip(), faceFileProblem(family));
    }
    holders->grab();
    holders->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int main(int argc, char **argv)
{
    // Before the application, whose font system reads the setup once.
    if (!setUpFonts())
        qWarning("the private font setup could not be made");
    QApplication app(argc, argv);
    TestFontFileChanged test;
    const int result = QTest::qExec(&test, argc, argv);
    delete fontHome;
    return result;
}

#include "test_fontfilechanged.moc"
