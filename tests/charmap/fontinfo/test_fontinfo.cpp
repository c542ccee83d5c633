// What the font-information dialog and the fonts-with-character list say about fonts of
// known contents, in a font setup of their own.

#include "charmap/fontinfo/fontinfodialog.h"
#include "charmap/fontinfo/fontsource.h"
#include "charmap/fontinfo/fontswithcharacterdialog.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTextBrowser>
#include <QtTest>

using namespace lettrino::fontinfo;

namespace {

// Directory of the test fonts, set at build time. It is kept without a closing slash, so callers
// pass names such as "/LettrinoInfoSans.ttf" or add the slash themselves.
const QString kDir = QStringLiteral(LETTRINO_FONTINFO_FONT_DIR);

// The same font is reached in two ways: the face is loaded straight from its file, while the file
// list is looked up by family name in the font setup. The two arguments must therefore describe
// the same font, or the result mixes two of them. The size 12 has no bearing on the tables read.
FontInfo infoOf(const QString &file, const QString &family)
{
    return readFontInfo(family, QRawFont(kDir + file, 12), fontFilesOf(family));
}

// The pointer returned points into info.blocks, so it holds just as long as info lives unchanged;
// don't pass a temporary. A block that is not listed gives nullptr, which the callers check before
// they use it.
const BlockCoverage *blockNamed(const FontInfo &info, const QString &name)
{
    for (const BlockCoverage &block : info.blocks) {
        if (block.name == name)
            return &block;
    }
    return nullptr;
}

#ifndef Q_OS_WIN
// fc-list's answer for the code point: every family name of every font that has it.
QSet<QString> fcListFamilies(char32_t codePoint)
{
    QProcess fcList;
    // The code point goes into the pattern in hexadecimal without a prefix: 0x4E2D becomes
    // ":charset=4e2d".
    fcList.start(QStringLiteral("fc-list"),
                 {QStringLiteral(":charset=%1").arg(uint(codePoint), 0, 16), QStringLiteral("family")});
    // On a timeout, or when the program cannot be started, the answer is a sentence in place of a
    // family name. The comparison with the index then fails and shows that sentence, where an
    // empty set could pass for "no font has it".
    if (!fcList.waitForFinished(30000))
        return {QStringLiteral("(fc-list did not finish)")};
    QSet<QString> families;
    for (const QString &line : QString::fromUtf8(fcList.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        // One line can carry several names of one font, parted by commas, such as its English and
        // Chinese names. Each goes into the set by itself, and the set drops the repeats that come
        // from several styles of a family.
        for (const QString &name : line.split(QLatin1Char(','), Qt::SkipEmptyParts))
            families.insert(name.trimmed());
    }
    return families;
}
#endif

} // namespace

class TestFontInfo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void namesAndRights();
    void filesOfAFamily_data();
    void filesOfAFamily();
    void variableAxes();
    void unreadableFace();
    void dialogShowsAndCopies();
    void blockClickGoesThere();
    void fontsWithCharacterAgreeWithFcList_data();
    void fontsWithCharacterAgreeWithFcList();
    void fontsWithCharacterDialog();
};

// Outside Windows this does nothing: the families must already be visible in the font setup the
// test is started in. A font that fails to load gives -1, which stops the run here and not in some
// later comparison.
void TestFontInfo::initTestCase()
{
#ifdef Q_OS_WIN
    // Windows has no private font setup: the fonts are the application's own there.
    for (const char *file : {"/LettrinoInfoSans.ttf", "/LettrinoInfoVariable.ttf", "/LettrinoInfoPair.ttc"})
        QVERIFY(QFontDatabase::addApplicationFont(kDir + QLatin1String(file)) >= 0);
#endif
}

void TestFontInfo::namesAndRights()
{
    const FontInfo info = infoOf(QStringLiteral("/LettrinoInfoSans.ttf"), QStringLiteral("Lettrino Info Sans"));
    QVERIFY(info.opened);
    QVERIFY2(info.problems.isEmpty(), qPrintable(info.problems.join(QLatin1Char('\n'))));
#ifndef Q_OS_WIN
    // Qt on Windows gives a font it loads from a file a name table of its own with a
    // made-up family; installed fonts keep theirs.
    QCOMPARE(info.englishFamily, QStringLiteral("Lettrino Info Sans"));
    QCOMPARE(info.simplifiedFamily, QStringLiteral("乐字黑体"));
    QCOMPARE(info.traditionalFamily, QStringLiteral("樂字黑體"));
    QCOMPARE(info.postScriptName, QStringLiteral("LettrinoInfoSans-Regular"));
    QCOMPARE(info.version, QStringLiteral("Version 2.500"));
    QCOMPARE(info.manufacturer, QStringLiteral("Lettrino Foundry"));
    QCOMPARE(info.vendorId, QStringLiteral("LTRO"));
    QCOMPARE(info.licence, QStringLiteral("Licensed under the Lettrino Open Licence"));
#endif
    // 0x0104 is 0x0004 (preview and print) together with 0x0100 (no subsetting); the plain text
    // further down spells out both parts.
    QCOMPARE(info.fsType, quint16(0x0104));
    QCOMPARE(info.format, QStringLiteral("TrueType"));
    QCOMPARE(info.unitsPerEm, 1000);
    // One more than the mapped code points below: the 100 glyphs are .notdef, 95 for Basic Latin,
    // 3 Han characters and 1 emoticon, and .notdef has no code point.
    QCOMPARE(info.glyphCount, 100);
    QCOMPARE(info.features, (QStringList{QStringLiteral("liga"), QStringLiteral("kern")}));
    QVERIFY(!info.colour);
    QCOMPARE(info.mappedCodePoints, 99);

    const BlockCoverage *latin = blockNamed(info, QStringLiteral("Basic Latin"));
    // A failed QVERIFY leaves the test function, so the lines after it may use the pointer.
    QVERIFY(latin);
    QCOMPARE(latin->glyphs, 95);
    // The controls are assigned code points too.
    QCOMPARE(latin->assigned, 128);
    const BlockCoverage *han = blockNamed(info, QStringLiteral("CJK Unified Ideographs"));
    QVERIFY(han);
    QCOMPARE(han->glyphs, 3);
    QCOMPARE(han->first, char32_t(0x4E00));
    // 0x9FFF - 0x4E00 + 1 is 20992, the same total that stands after the slash in the plain text.
    QCOMPARE(han->assigned, 0x9FFF - 0x4E00 + 1);
    QVERIFY(blockNamed(info, QStringLiteral("Emoticons")));
    // Basic Latin, the Han block and Emoticons. With 95 + 3 + 1 = 99 mapped code points these
    // account for all the characters, so blocks the font has nothing in are not listed.
    QCOMPARE(info.blocks.size(), 3);

    const QString text = info.plainText();
#ifndef Q_OS_WIN
    // The Simplified Chinese family and style names are joined by a space.
    QVERIFY(text.contains(QStringLiteral("简体中文名称：乐字黑体 常规")));
#endif
    QVERIFY(text.contains(QStringLiteral("嵌入许可：仅可预览和打印：可嵌入文档，文档只读；不得子集化：只能嵌入整个字体（fsType 0x0104)")));
    QVERIFY(text.contains(QStringLiteral("CJK Unified Ideographs U+4E00–U+9FFF：3/20992")));
}

void TestFontInfo::filesOfAFamily_data()
{
    // The index is the place of the face within its file, counted from 0. Both Pair families live
    // in one .ttc, so they share the path and differ in the index.
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("collection");
    QTest::newRow("single file") << QStringLiteral("Lettrino Info Sans") << QStringLiteral("LettrinoInfoSans.ttf") << 0 << false;
    QTest::newRow("collection, first face") << QStringLiteral("Lettrino Info Pair") << QStringLiteral("LettrinoInfoPair.ttc") << 0 << true;
    QTest::newRow("collection, second face") << QStringLiteral("Lettrino Info Pair Han") << QStringLiteral("LettrinoInfoPair.ttc") << 1 << true;
}

void TestFontInfo::filesOfAFamily()
{
    QFETCH(QString, family);
    QFETCH(QString, file);
    QFETCH(int, index);
    QFETCH(bool, collection);
    const QList<FontFile> files = fontFilesOf(family);
#ifdef Q_OS_WIN
    // The dialog names no files there.
    QVERIFY(files.isEmpty());
    Q_UNUSED(file);
    Q_UNUSED(index);
    Q_UNUSED(collection);
    // What follows expects one entry per family and would fail on the empty list.
    return;
#endif
    QCOMPARE(files.size(), 1);
    // The paths are compared as strings, so the font setup has to report the directory spelled
    // just as kDir has it.
    QCOMPARE(files.first().path, kDir + QLatin1Char('/') + file);
    QCOMPARE(files.first().index, index);
    QCOMPARE(files.first().collection, collection);
    // For a collection this is the size of the whole .ttc, not the share of the one face.
    QCOMPARE(files.first().size, QFile(kDir + QLatin1Char('/') + file).size());
    QCOMPARE(files.first().style, QStringLiteral("Regular"));
    // An unknown family must give an empty list. A font matcher likes to offer its nearest
    // substitute, and the dialog would then name a file that has nothing to do with the family.
    QVERIFY(fontFilesOf(QStringLiteral("No Such Family")).isEmpty());
}

void TestFontInfo::variableAxes()
{
    const FontInfo info = infoOf(QStringLiteral("/LettrinoInfoVariable.ttf"), QStringLiteral("Lettrino Info Variable"));
    QCOMPARE(info.axes.size(), 2);
    // The axes keep a fixed order, wght at 0 and wdth at 1; the table test reads them from fvar in
    // the same order.
    QCOMPARE(info.axes.at(1).tag, QStringLiteral("wdth"));
    QVERIFY(info.format.endsWith(QStringLiteral("可变字体")));
#ifndef Q_OS_WIN
    // Just a lower bound, unlike the static fonts, which must have exactly one entry.
    QVERIFY(info.files.size() >= 1);
    QVERIFY(info.files.first().variable);
#endif
    QCOMPARE(info.fsType, quint16(0));
    QVERIFY(info.plainText().contains(QStringLiteral("可变轴 wght：100 – 900，默认 400")));
}

// A face that cannot be opened, or one cut in half, shows what could be read and says
// what could not.
void TestFontInfo::unreadableFace()
{
    // A default QRawFont is invalid, so nothing can be read from it. That has to give a single
    // problem, not one for each table that is missing.
    const FontInfo none = readFontInfo(QStringLiteral("Gone"), QRawFont(), {});
    QVERIFY(!none.opened);
    QCOMPARE(none.problems.size(), 1);
    QVERIFY(none.plainText().contains(QStringLiteral("未能读出")));

    QFile file(kDir + QStringLiteral("/LettrinoInfoSans.ttf"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Half of the file, all but its last 100 bytes, and just its first 300. The 300 is cast
    // because the braces need all their values to be of one type.
    for (const qsizetype length : {bytes.size() / 2, bytes.size() - 100, qsizetype(300)}) {
        const QRawFont cut(bytes.left(length), 12);
        const FontInfo info = readFontInfo(QStringLiteral("Cut"), cut, {});
        // Whether Qt accepts the cut data is left open. What must not happen is a face that counts
        // as opened and yet has neither a problem nor a block to show.
        QVERIFY(!info.opened || !info.problems.isEmpty() || !info.blocks.isEmpty());
        // The text itself is not compared; the call has to get through with whatever fields are
        // left empty.
        info.plainText();
    }
}

void TestFontInfo::dialogShowsAndCopies()
{
    const FontInfo info = infoOf(QStringLiteral("/LettrinoInfoSans.ttf"), QStringLiteral("Lettrino Info Sans"));
    FontInfoDialog dialog(info);
    // The text view and the copy button are found by object name, so renaming them in the dialog
    // breaks this test.
    const auto *text = dialog.findChild<QTextBrowser *>(QStringLiteral("fontInfoText"));
    QVERIFY(text);
    const QString shown = text->toPlainText();
    for (const FontInfo::Field &field : info.fields())
        QVERIFY2(shown.contains(field.value), qPrintable(field.value));
    QVERIFY(shown.contains(QStringLiteral("仅可预览和打印")));
    QVERIFY(shown.contains(QStringLiteral("liga kern")));
    QVERIFY(text->textInteractionFlags() & Qt::TextSelectableByMouse);

    // The font's own strings are text, never markup.
    FontInfo hostile = info;
    hostile.designer = QStringLiteral("<b>bold</b> & <img src=x>");
    FontInfoDialog hostileDialog(hostile);
    // If the designer were taken as HTML, the tags would be gone from the plain text and the
    // string would not be found in it.
    QVERIFY(hostileDialog.findChild<QTextBrowser *>()->toPlainText().contains(hostile.designer));

    auto *copy = dialog.findChild<QPushButton *>(QStringLiteral("fontInfoCopy"));
    QVERIFY(copy);
    copy->click();
    // The clipboard gets the report from plainText(), not the text as the view lays it out.
    QCOMPARE(QApplication::clipboard()->text(), info.plainText());
}

void TestFontInfo::blockClickGoesThere()
{
    const FontInfo info = infoOf(QStringLiteral("/LettrinoInfoSans.ttf"), QStringLiteral("Lettrino Info Sans"));
    FontInfoDialog dialog(info);
    QTableWidget *table = dialog.blockTable();
    QCOMPARE(table->rowCount(), 3);
    // By glyphs, most first: Basic Latin; by share, least first: the Han block.
    table->sortByColumn(2, Qt::DescendingOrder);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Basic Latin"));
    // The shares are 3 of 20992 for Han, about 0.014% and so shown as 0.0%, against 95 of 128 for
    // Basic Latin. Sorting leaves the Han block in row 0, where the click below expects it.
    table->sortByColumn(4, Qt::AscendingOrder);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("CJK Unified Ideographs"));
    QCOMPARE(table->item(0, 4)->text(), QStringLiteral("0.0%"));

    QSignalSpy went(&dialog, &FontInfoDialog::goToCodePoint);
    dialog.show();
    // The cell's rectangle is asked for once the window is on screen, when the table has its final
    // layout.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QRect cell = table->visualItemRect(table->item(0, 1));
    // visualItemRect answers in viewport coordinates, so the click must go to the viewport and not
    // to the table itself.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(went.size(), 1);
    QCOMPARE(went.first().first().value<char32_t>(), char32_t(0x4E00));
}

void TestFontInfo::fontsWithCharacterAgreeWithFcList_data()
{
    // The expected lists are in sorted order, as the test compares them with a sorted family list
    // item by item.
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<QStringList>("listed");
    const QString sans = QStringLiteral("Lettrino Info Sans");
    const QString pair = QStringLiteral("Lettrino Info Pair");
    const QString pairHan = QStringLiteral("Lettrino Info Pair Han");
    const QString variable = QStringLiteral("Lettrino Info Variable");
    QTest::newRow("A, every font") << 0x41u << QStringList{pair, pairHan, sans, variable};
    QTest::newRow("中, two fonts") << 0x4E2Du << QStringList{pairHan, sans};
    QTest::newRow("U+1F600 outside the BMP") << 0x1F600u << QStringList{sans};
    QTest::newRow("U+10FFFD in no font") << 0x10FFFDu << QStringList{};
}

void TestFontInfo::fontsWithCharacterAgreeWithFcList()
{
    QFETCH(uint, codePoint);
    QFETCH(QStringList, listed);
    CharacterFontIndex index;
    // The spy has to be in place before build() starts. wait() counts a signal that arrives while
    // it waits, so the index must report from the event loop and not from within build().
    QSignalSpy built(&index, &CharacterFontIndex::built);
    index.build();
    QVERIFY(built.wait(20000));
    QVERIFY(index.isBuilt());
    const QStringList holders = index.familiesWith(codePoint);
#ifndef Q_OS_WIN
    // Compared as sets, since neither side promises an order. The index must know a font by all
    // its family names, as fc-list does, and not just by the one Qt lists.
    QCOMPARE(QSet<QString>(holders.begin(), holders.end()), fcListFamilies(codePoint));
#endif

    // Under Wine the prefix's own faces are listed too.
    QStringList families;
    for (const QString &family : QFontDatabase::families()) {
        if (family.startsWith(QLatin1String("Lettrino Info")))
            families << family;
    }
    // listedAmong narrows the families Qt lists to those among the holders; sorting them first
    // puts its result in the order of the expected rows.
    families.sort();
    QCOMPARE(CharacterFontIndex::listedAmong(families, holders), listed);
}

void TestFontInfo::fontsWithCharacterDialog()
{
    FontsWithCharacterDialog none(0x10FFFD, QStringList());
    QCOMPARE(none.summary()->text(), QStringLiteral("没有字体包含此字符（U+10FFFD）"));
    // isHidden() tells whether the list itself was hidden. isVisible() would be false here in any
    // case, because the dialog is never shown.
    QVERIFY(none.list()->isHidden());

    const QStringList families{QStringLiteral("Lettrino Info Pair Han"), QStringLiteral("Lettrino Info Sans")};
    FontsWithCharacterDialog some(0x4E2D, families);
    QCOMPARE(some.list()->count(), 2);
    // The item is drawn in the family it names, so the character in front of the name shows how
    // that font draws it.
    QCOMPARE(some.list()->item(1)->font().family(), families.at(1));
    QCOMPARE(some.list()->item(1)->text(), QStringLiteral("中  Lettrino Info Sans"));
    QSignalSpy chosen(&some, &FontsWithCharacterDialog::familyChosen);
    some.show();
    QVERIFY(QTest::qWaitForWindowExposed(&some));
    QTest::mouseClick(some.list()->viewport(), Qt::LeftButton, {},
                      some.list()->visualItemRect(some.list()->item(1)).center());
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.first().first().toString(), families.at(1));
}

QTEST_MAIN(TestFontInfo)
#include "test_fontinfo.moc"
