/*
 * Checks Han character data, GB 18030 bytes, character notes and version ages against known
 * values. Slots ending in _data fill tables, and Qt runs the slot of the same base name once per
 * row; QFETCH and QTEST find columns by name, so names and types must agree on both sides. One
 * slot has no table: it sweeps code points and compares the encoder with Qt's own codec.
 */
#include "charmap/unicode/characternotes.h"
#include "charmap/unicode/hanzi.h"

#include <QStringEncoder>
#include <QTest>

using namespace lettrino::unicode;

namespace {

// An empty list gives an empty string, which is how the tables spell a character without variants.
// A code point beyond the BMP becomes two UTF-16 units.
QString text(const QList<char32_t> &codePoints)
{
    return QString::fromUcs4(codePoints.constData(), codePoints.size());
}

} // namespace

class TestHanzi : public QObject
{
    Q_OBJECT

private slots:
    void details_data();
    void details();
    void withoutData_data();
    void withoutData();
    void gb18030_data();
    void gb18030();
    void gb18030AgreesWithQt();
    void notes_data();
    void notes();
};

void TestHanzi::details_data()
{
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<QStringList>("mandarin");
    QTest::addColumn<QString>("cantonese");
    QTest::addColumn<QString>("definition");
    QTest::addColumn<QString>("radical"); // character, number, simplified mark, residual
    QTest::addColumn<int>("strokes");
    QTest::addColumn<QString>("simplified");
    QTest::addColumn<QString>("traditional");
    QTest::addColumn<QString>("gb2312");
    QTest::addColumn<QString>("big5");
    QTest::addColumn<int>("level");

    QTest::newRow("中, two readings")
        << 0x4E2Du << QStringList{QString::fromUtf8("zhōng"), QString::fromUtf8("zhòng")}
        << "zung1" << "central; center, middle; in the midst of; hit (target); attain"
        << QString::fromUtf8("丨 2 + 3") << 4 << "" << "" << "D6 D0" << "A4 A4" << 1;
    QTest::newRow("龍, traditional, outside GB 2312")
        << 0x9F8Du << QStringList{QString::fromUtf8("lóng"), QString::fromUtf8("máng")}
        << "lung4" << "dragon; Kangxi radical 212" << QString::fromUtf8("龍 212 + 0") << 16
        << QString::fromUtf8("龙") << "" << "" << "C0 73" << 0;
    // Mirror of the row above: each character names the other as its variant, and the legacy
    // encodings swap, 龙 having GB 2312 bytes and 龍 Big5 bytes.
    QTest::newRow("龙, simplified radical")
        << 0x9F99u << QStringList{QString::fromUtf8("lóng")} << "lung4"
        << "dragon; symbolic of emperor" << QString::fromUtf8("龙 212' + 0") << 5 << ""
        << QString::fromUtf8("龍") << "C1 FA" << "" << 1;
    QTest::newRow("说, level 1 past 1000, simplified radical")
        << 0x8BF4u << QStringList{QString::fromUtf8("shuō")} << "syut3"
        << "speak, say, talk; scold, upbraid" << QString::fromUtf8("讠 149' + 7") << 9 << ""
        << QString::fromUtf8("說") << "CB B5" << "" << 1;
    QTest::newRow("U+20000, beyond the BMP")
        << 0x20000u << QStringList{QString::fromUtf8("hē")} << ""
        << "the sound made by breathing in; oh! (cf. U+311B BOPOMOFO LETTER O, which is "
           "derived from this character)"
        << QString::fromUtf8("一 1 + 1") << 2 << "" << "" << "" << "" << 0;
    // No reading means an empty list, not a list holding one empty string; the comparison tells
    // the two apart.
    QTest::newRow("U+2A6DF, radical and strokes only")
        << 0x2A6DFu << QStringList{} << "" << "" << QString::fromUtf8("目 109 + 4") << 9 << ""
        << "" << "" << "" << 0;
}

void TestHanzi::details()
{
    QFETCH(uint, codePoint);
    const std::optional<Hanzi> h = hanzi(codePoint);
    // Leaves the slot when there is no entry, so the dereferences below are reached only with a
    // value.
    QVERIFY(h);
    QTEST(h->mandarin, "mandarin");
    QTEST(h->cantonese, "cantonese");
    QTEST(h->definition, "definition");
    // Folds four fields into one string: 说 gives 讠, 149, the mark and 7, so "讠 149' + 7", while 中
    // has no mark and gives "丨 2 + 3".
    const QString radical = QString::fromUcs4(&h->radicalCharacter, 1) + QLatin1Char(' ')
        + QString::number(h->radical) + (h->simplifiedRadical ? QStringLiteral("'") : QString())
        + QStringLiteral(" + ") + QString::number(h->residualStrokes);
    QTEST(radical, "radical");
    QTEST(h->totalStrokes, "strokes");
    QTEST(text(h->simplified), "simplified");
    QTEST(text(h->traditional), "traditional");
    QTEST(hexBytes(h->gb2312), "gb2312");
    QTEST(hexBytes(h->big5), "big5");
    QTEST(h->generalStandardLevel(), "level");
}

void TestHanzi::withoutData_data()
{
    QTest::addColumn<uint>("codePoint");
    QTest::newRow("Latin letter") << 0x41u;
    // U+2A6DF, the last row of details_data(), ends a run, so its neighbour catches a range check
    // that is one too wide.
    QTest::newRow("gap between ideograph runs") << 0x2A6E0u;
    QTest::newRow("beyond the code space") << 0x110000u;
}

void TestHanzi::withoutData()
{
    QFETCH(uint, codePoint);
    QVERIFY(!hanzi(codePoint));
}

void TestHanzi::gb18030_data()
{
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<QString>("bytes");
    QTest::newRow("ASCII") << 0x41u << "41";
    QTest::newRow("first past ASCII, four bytes") << 0x80u << "81 30 81 30";
    QTest::newRow("中, two bytes") << 0x4E2Du << "D6 D0";
    QTest::newRow("龍, two bytes of GBK") << 0x9F8Du << "FD 88";
    QTest::newRow("ideographic comma") << 0x3001u << "A1 A2";
    QTest::newRow("Hangul syllable, four bytes") << 0xAC00u << "82 37 CF 35";
    QTest::newRow("last BMP code point") << 0xFFFFu << "84 31 A4 39";
    QTest::newRow("first beyond the BMP") << 0x10000u << "90 30 81 30";
    // Beyond the BMP the four bytes count linearly from 90 30 81 30, the last three having 10, 126
    // and 10 values. U+20000 is offset 65536 = 5 * 12600 + 2 * 1260 + 1 * 10 + 6, and adding 5, 2,
    // 1 and 6 to the starting bytes gives 95 32 82 36.
    QTest::newRow("U+20000") << 0x20000u << "95 32 82 36";
    QTest::newRow("last code point") << 0x10FFFFu << "E3 32 9A 35";
    QTest::newRow("surrogate has none") << 0xD800u << "";
    QTest::newRow("beyond the code space") << 0x110000u << "";
}

void TestHanzi::gb18030()
{
    QFETCH(uint, codePoint);
    QTEST(hexBytes(gb18030Bytes(codePoint)), "bytes");
}

void TestHanzi::gb18030AgreesWithQt()
{
    QStringEncoder encoder("GB18030");
    if (!encoder.isValid())
        QSKIP("this Qt has no GB 18030 codec to compare with");
    // The ideographs, the symbols and the four-byte ranges between them; the private use
    // area is left out, where the editions of GB 18030 differ, and U+FEFF, which Qt's
    // encoder takes for a byte order mark and drops.
    int compared = 0;
    // Steps by one through the BMP and by 251 beyond it, where the mapping is linear. 251 shares
    // no factor with 10, so the samples still reach each value of the last byte.
    for (char32_t cp = 0; cp <= 0x10FFFF; cp += cp < 0x10000 ? 1 : 251) {
        // The first range also holds the surrogates, which encode to nothing. U+1E3F and U+FE10 to
        // U+FE19 are characters that some editions map to private use instead.
        if ((cp >= 0xD800 && cp <= 0xF8FF) || cp == 0x1E3F || (cp >= 0xFE10 && cp <= 0xFE19)
            || cp == 0xFEFF)
            continue;
        const QByteArray expected = encoder.encode(QString::fromUcs4(&cp, 1));
        if (gb18030Bytes(cp) != expected)
            QFAIL(qPrintable(QStringLiteral("U+%1: %2, Qt gives %3")
                                 .arg(uint(cp), 4, 16, QLatin1Char('0'))
                                 .arg(hexBytes(gb18030Bytes(cp)), hexBytes(expected))));
        ++compared;
    }
    // Catches a loop that skips too much: 57076 code points of the BMP and 4178 beyond it are
    // compared, 61254 together.
    QVERIFY(compared > 60000);
}

void TestHanzi::notes_data()
{
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<QStringList>("aliases");
    QTest::addColumn<QStringList>("alsoKnownAs");
    QTest::addColumn<QString>("seeAlso");
    QTest::addColumn<QString>("age");

    QTest::newRow("lambda") << 0x3BBu << QStringList{} << QStringList{"lambda"} << ""
                            << "1.1";
    QTest::newRow("ZWJ") << 0x200Du << QStringList{"ZWJ"} << QStringList{}
                         << "" << "1.1";
    QTest::newRow("line feed, a control")
        << 0x0Au << QStringList{"LINE FEED", "NEW LINE", "END OF LINE", "LF", "NL", "EOL"}
        << QStringList{"LINE FEED (LF)", "new line (NL)", "end of line (EOL)"} << "" << "1.1";
    QTest::newRow("U+1F6DC, new in 15.0") << 0x1F6DCu << QStringList{} << QStringList{} << ""
                                          << "15.0";
    QTest::newRow("unassigned") << 0x378u << QStringList{} << QStringList{} << "" << "";
}

void TestHanzi::notes()
{
    QFETCH(uint, codePoint);
    const CharacterNotes n = characterNotes(codePoint);
    QTEST(n.aliases, "aliases");
    QTEST(n.alsoKnownAs, "alsoKnownAs");
    QTEST(text(n.seeAlso), "seeAlso");
    // Wrapped in QString because QTEST needs the same type as the column.
    QTEST(QString(unicodeAge(codePoint)), "age");
}

QTEST_APPLESS_MAIN(TestHanzi)
#include "test_hanzi.moc"
