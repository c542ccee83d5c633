// The table readers on real tables, on every truncation of them, and the fsType texts.

#include "charmap/fontinfo/fonttables.h"

#include <QRawFont>
#include <QtTest>

using namespace lettrino::fontinfo;

namespace {

// The size does not matter to the tables, but QRawFont needs one to load the file.
QRawFont infoFont()
{
    return QRawFont(QStringLiteral(LETTRINO_FONTINFO_FONT_DIR "/LettrinoInfoSans.ttf"), 12);
}

// A format 4 cmap of one segment [first, last] with idDelta delta, and the end segment.
QByteArray format4(quint16 first, quint16 last, quint16 delta)
{
    QByteArray t;
    // Font tables are big-endian, so the high byte goes first.
    const auto u16 = [&t](quint16 v) {
        t.append(char(v >> 8));
        t.append(char(v & 0xFF));
    };
    const auto u32 = [&](quint32 v) {
        u16(quint16(v >> 16));
        u16(quint16(v));
    };
    u16(0);  // version
    u16(1);  // one subtable
    u16(3);  // Windows
    u16(1);  // Unicode BMP
    // The subtable starts after the 4 bytes of the header and the 8 bytes of its one encoding
    // record.
    u32(12); // offset
    u16(4);                // format
    // 14 bytes of header and 2 of padding make 16; four arrays of two segments at 2 bytes each add
    // another 16, which gives 32.
    u16(16 + 2 * 4 * 2);   // length
    u16(0);                // language
    u16(4);                // segCountX2
    // The three binary search fields are left at 0, so readCmap has to find its segments without
    // them.
    u16(0); u16(0); u16(0);
    u16(last); u16(0xFFFF); // ends
    u16(0);                 // pad
    u16(first); u16(0xFFFF); // starts
    // With a range offset of 0 the glyph is code plus delta, modulo 65536. The end segment's
    // 0xFFFF + 1 wraps to glyph 0, so it adds no character to the counts.
    u16(delta); u16(1);      // deltas
    u16(0); u16(0);          // range offsets
    return t;
}

} // namespace

class TestFontTables : public QObject
{
    Q_OBJECT

private slots:
    void embedding_data();
    void embedding();
    void namesOfTheInfoFont();
    void cmapFormat4_data();
    void cmapFormat4();
    void everyTruncationIsSafe_data();
    void everyTruncationIsSafe();
    void rangeCounts();
};

void TestFontTables::embedding_data()
{
    // The value is held as an int and narrowed to quint16 where it is used, so a row must stay
    // within 0xFFFF.
    QTest::addColumn<int>("fsType");
    QTest::addColumn<QStringList>("rights");
    const QString installable = QStringLiteral("可安装：可嵌入文档，接收方也可安装此字体");
    const QString restricted = QStringLiteral("受限：不得嵌入");
    const QString preview = QStringLiteral("仅可预览和打印：可嵌入文档，文档只读");
    const QString editable = QStringLiteral("可编辑：可嵌入文档，文档可编辑");
    const QString noSubset = QStringLiteral("不得子集化：只能嵌入整个字体");
    const QString bitmapOnly = QStringLiteral("仅可嵌入位图：不得嵌入轮廓");
    QTest::newRow("0 installable") << 0x0000 << QStringList{installable};
    QTest::newRow("2 restricted") << 0x0002 << QStringList{restricted};
    QTest::newRow("4 preview and print") << 0x0004 << QStringList{preview};
    QTest::newRow("8 editable") << 0x0008 << QStringList{editable};
    // 0x0006 sets both restricted (2) and preview (4), and 0x000A both restricted (2) and editable
    // (8); the looser right is named and the stricter one dropped.
    QTest::newRow("6 least restrictive wins") << 0x0006 << QStringList{preview};
    QTest::newRow("A least restrictive wins") << 0x000A << QStringList{editable};
    QTest::newRow("104 preview, no subsetting") << 0x0104 << QStringList{preview, noSubset};
    // The order of the texts is part of the result: the usage right, then no subsetting, then
    // bitmap only. Reserved bits, where set, are named last.
    QTest::newRow("302 restricted, both bits") << 0x0302 << QStringList{restricted, noSubset, bitmapOnly};
    QTest::newRow("200 installable, bitmap only") << 0x0200 << QStringList{installable, bitmapOnly};
    QTest::newRow("1 reserved bit")
        << 0x0001 << QStringList{installable, QStringLiteral("保留位 0x0001 已置（无定义）")};
    // 0xF008 splits into the editable right, 0x0008, and the reserved bits, 0xF000, which are
    // reported as one mask.
    QTest::newRow("F000 reserved high bits")
        << 0xF008 << QStringList{editable, QStringLiteral("保留位 0xF000 已置（无定义）")};
}

void TestFontTables::embedding()
{
    QFETCH(int, fsType);
    QFETCH(QStringList, rights);
    QCOMPARE(embeddingRights(quint16(fsType)), rights);
}

void TestFontTables::namesOfTheInfoFont()
{
    const QRawFont font = infoFont();
    QVERIFY(font.isValid());
    const QList<NameRecord> names = readNameTable(font.fontTable("name"));
#ifndef Q_OS_WIN
    // Qt on Windows gives a font it loads from a file or from memory a name table of its
    // own with a made-up family; installed fonts keep theirs.
    QCOMPARE(pickName(names, kFamily, NameLanguage::English), QStringLiteral("Lettrino Info Sans"));
    QCOMPARE(pickName(names, kFamily, NameLanguage::SimplifiedChinese), QStringLiteral("乐字黑体"));
    QCOMPARE(pickName(names, kSubfamily, NameLanguage::SimplifiedChinese), QStringLiteral("常规"));
    QCOMPARE(pickName(names, kFamily, NameLanguage::TraditionalChinese), QStringLiteral("樂字黑體"));
    QCOMPARE(pickName(names, kDesigner, NameLanguage::English), QStringLiteral("Lettrino Designer"));
    QCOMPARE(pickName(names, kLicenceUrl, NameLanguage::English),
             QStringLiteral("https://example.invalid/licence"));
    // A name that is not there in the language asked for comes back as an empty string.
    QCOMPARE(pickName(names, kTrademark, NameLanguage::SimplifiedChinese), QString());
#endif
    QVERIFY(!names.isEmpty());

    const auto os2 = readOs2(font.fontTable("OS/2"));
    // readOs2 returns an optional, which must be tested before the fields are read.
    QVERIFY(os2);
    QCOMPARE(os2->fsType, quint16(0x0104));
    QCOMPARE(os2->vendorId, QStringLiteral("LTRO"));
    QCOMPARE(os2->winDescent, quint16(250));
    QCOMPARE(readHead(font.fontTable("head"))->unitsPerEm, quint16(1000));
    QCOMPARE(readHhea(font.fontTable("hhea"))->ascender, qint16(880));
    // .notdef, the 95 Basic Latin glyphs, 3 Han characters and 1 emoticon.
    QCOMPARE(*readGlyphCount(font.fontTable("maxp")), quint16(1 + 95 + 3 + 1));
    QCOMPARE(*readFeatureTags(font.fontTable("GSUB")), QStringList{QStringLiteral("liga")});
    QCOMPARE(*readFeatureTags(font.fontTable("GPOS")), QStringList{QStringLiteral("kern")});

    const auto ranges = readCmap(font.fontTable("cmap"));
    QVERIFY(ranges);
    QCOMPARE(countInRange(*ranges, 0, 0x7F), 95u);
    QVERIFY(rangesContain(*ranges, 0x4E2D));
    QVERIFY(!rangesContain(*ranges, 0x4E2E));
    QVERIFY(rangesContain(*ranges, 0x1F600));
    // The upper bound is the last code point of Unicode, so the whole font is counted: 95 + 3 + 1,
    // without .notdef.
    QCOMPARE(countInRange(*ranges, 0, 0x10FFFF), 99u);
}

void TestFontTables::cmapFormat4_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("count");
    // Delta 1 maps 0x41 to glyph 0x42 and so on, none of them 0, so all 26 codes count.
    QTest::newRow("plain segment") << 0x41 << 0x5A << 1 << 26;
    // The code whose glyph the delta makes 0 is .notdef, not a glyph.
    QTest::newRow("delta reaching notdef") << 0x41 << 0x5A << (0x10000 - 0x41) << 25;
    // Surrogates are no characters, whatever a font maps them to.
    QTest::newRow("over the surrogates") << 0xD7F0 << 0xE00F << 1 << 32;
}

void TestFontTables::cmapFormat4()
{
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, delta);
    QFETCH(int, count);
    const auto ranges = readCmap(format4(quint16(first), quint16(last), quint16(delta)));
    QVERIFY(ranges);
    QCOMPARE(int(countInRange(*ranges, 0, 0x10FFFF)), count);
    QCOMPARE(countInRange(*ranges, 0xD800, 0xDFFF), 0u);
}

void TestFontTables::everyTruncationIsSafe_data()
{
    QTest::addColumn<QByteArray>("tag");
    for (const char *tag : {"name", "OS/2", "head", "hhea", "maxp", "GSUB", "GPOS", "cmap"})
        QTest::newRow(tag) << QByteArray(tag);
    // This table comes from the variable font, so the test chooses its file by the tag.
    QTest::newRow("fvar") << QByteArray("fvar");
}

// Every prefix of a real table, and the table with its bytes turned over, is read without
// reading past its end (the sanitizer build checks that) and without hanging.
void TestFontTables::everyTruncationIsSafe()
{
    QFETCH(QByteArray, tag);
    const QString file = tag == "fvar" ? QStringLiteral("/LettrinoInfoVariable.ttf")
                                       : QStringLiteral("/LettrinoInfoSans.ttf");
    const QRawFont font(QStringLiteral(LETTRINO_FONTINFO_FONT_DIR) + file, 12);
    const QByteArray table = font.fontTable(tag.constData());
    // An empty table would leave the loop below with nothing but empty input, and the test would
    // pass without having tried anything.
    QVERIFY2(!table.isEmpty(), tag.constData());
    // Both ends are included: length 0 is the empty table and the last round is the whole one.
    for (int length = 0; length <= table.size(); ++length) {
        QByteArray cut = table.left(length);
        // The second form has the same length but every byte 0xFF, so counts and offsets read from
        // it are as large as they can be and point far past the end.
        for (const QByteArray &bytes : {cut, QByteArray(cut).fill('\xFF')}) {
            // Each reader is also given tables that are not its own. The results are dropped, as
            // only the reading is under test.
            readNameTable(bytes);
            readOs2(bytes);
            readHead(bytes);
            readHhea(bytes);
            readGlyphCount(bytes);
            readFeatureTags(bytes);
            readAxes(bytes);
            readCmap(bytes);
        }
    }
    if (tag == "fvar") {
        const auto axes = readAxes(table);
        QVERIFY(axes);
        QCOMPARE(axes->size(), 2);
        QCOMPARE(axes->at(0).tag, QStringLiteral("wght"));
        QCOMPARE(axes->at(0).minimum, 100.0);
        QCOMPARE(axes->at(0).defaultValue, 400.0);
        QCOMPARE(axes->at(1).maximum, 125.0);
    }
}

void TestFontTables::rangeCounts()
{
    // Ranges include both of their ends and stand in ascending order without overlap.
    const CodePointRanges ranges{{0x41, 0x5A}, {0x4E00, 0x4E0F}, {0x10000, 0x10FFFF}};
    QCOMPARE(countInRange(ranges, 0, 0x40), 0u);
    // 0x50 to 0x5A takes 11 from the first range and 0x4E00 to 0x4E05 takes 6 from the second, so
    // ranges are clipped at both ends of the question.
    QCOMPARE(countInRange(ranges, 0x50, 0x4E05), 11u + 6u);
    QCOMPARE(countInRange(ranges, 0x10FFFF, 0x10FFFF), 1u);
    QVERIFY(!rangesContain(ranges, 0x4E10));
}

// QRawFont needs a GUI application object, which this main creates.
QTEST_MAIN(TestFontTables)
#include "test_fonttables.moc"
