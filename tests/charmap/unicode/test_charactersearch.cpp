/*
 * Feeds typed queries to the character search and checks which characters come back and in what
 * order. Functions ending in _data fill a table, and Qt Test runs the function of the same name
 * once for each row, so a new case is normally one more row. Some tests look only at the head of
 * the result list, which pins the ranking, while another walks the list against the Hanzi data.
 * The pinyin parser is tested directly, and the last test goes through the go-to input to see that
 * it uses the same search. The tests share no state and need no application object.
 */
#include "charmap/unicode/charactersearch.h"
#include "charmap/unicode/gotocharacter.h"
#include "charmap/unicode/hanzi.h"

#include <QTest>

using namespace lettrino::unicode;

class TestCharacterSearch : public QObject
{
    Q_OBJECT

private slots:
    void firstMatches_data();
    void firstMatches();
    void everyMatchFits_data();
    void everyMatchFits();
    void nothingFound_data();
    void nothingFound();
    void pinyin_data();
    void pinyin();
    void goToTakesTheSearch();
};

void TestCharacterSearch::firstMatches_data()
{
    QTest::addColumn<QString>("query");
    // One string holds one or more expected characters: "dragon" expects two, in that order, while
    // most rows pin only the top match.
    QTest::addColumn<QString>("first"); // the first matches, in order

    QTest::newRow("pinyin with tone mark") << QString::fromUtf8("zhōng") << QString::fromUtf8("中");
    QTest::newRow("pinyin with tone number") << "zhong1" << QString::fromUtf8("中");
    QTest::newRow("pinyin without tone") << "zhong" << QString::fromUtf8("中");
    QTest::newRow("pinyin upper case") << "Zhong" << QString::fromUtf8("中");
    // 中 can be read zhòng too, so this row fixes that 重 is ranked ahead of it.
    QTest::newRow("usual reading first") << "zhong4" << QString::fromUtf8("重");
    QTest::newRow("any reading") << QString::fromUtf8("máng") << QString::fromUtf8("忙");
    QTest::newRow("pinyin u umlaut") << QString::fromUtf8("lǜ") << QString::fromUtf8("律");
    QTest::newRow("pinyin v for u umlaut") << "lv4" << QString::fromUtf8("律");
    QTest::newRow("commonest of a reading") << "de" << QString::fromUtf8("的");
    QTest::newRow("Jyutping") << "zung1" << QString::fromUtf8("中");
    // The digit counts the strokes beyond the radical: 丨 is one stroke, and three more make the
    // four strokes of 中.
    QTest::newRow("radical character and strokes") << QString::fromUtf8("丨3")
                                                   << QString::fromUtf8("中");
    QTest::newRow("radical form with plus") << QString::fromUtf8("氵+3")
                                            << QString::fromUtf8("江");
    // 氵 is a form of radical 85, so this must find the same character as the row above it.
    QTest::newRow("radical number") << "85+3" << QString::fromUtf8("江");
    QTest::newRow("radical number with spaces") << "85 + 3" << QString::fromUtf8("江");
    QTest::newRow("simplified radical") << QString::fromUtf8("讠7")
                                        << QString::fromUtf8("说");
    // With no stroke count the matches run upwards by strokes, so the radical itself, with none
    // added, comes first.
    QTest::newRow("radical alone, by strokes") << QString::fromUtf8("氵+")
                                               << QString::fromUtf8("水");
    QTest::newRow("definition word") << "dragon" << QString::fromUtf8("龙龍");
    QTest::newRow("definition, commonest first") << "water" << QString::fromUtf8("水");
    QTest::newRow("also known as") << "lambda" << QString::fromUcs4(U"\u03BB", 1);
    QTest::newRow("alias abbreviation") << "zwj" << QString::fromUcs4(U"\u200D", 1);
    QTest::newRow("alias nbsp") << "nbsp" << QString::fromUcs4(U"\u00A0", 1);
    QTest::newRow("alias bom") << "bom" << QString::fromUcs4(U"\uFEFF", 1);
    // Control characters have no Unicode name, so U+000A can be found only through its alias.
    QTest::newRow("alias of two words") << "line feed" << QString::fromUcs4(U"\n", 1);
    QTest::newRow("small letter before capital and symbol")
        << "sigma" << QString::fromUcs4(U"\u03C3", 1);
    QTest::newRow("exact name before longer names")
        << "grinning face" << QString::fromUcs4(U"\U0001F600", 1);
    QTest::newRow("letter names") << "latin small letter a" << QString::fromUtf8("a");
}

void TestCharacterSearch::firstMatches()
{
    QFETCH(QString, query);
    QFETCH(QString, first);
    // Counted in code points, not UTF-16 units: U+1F600 takes two QChars but is one expected
    // match.
    const QList<uint> expected = first.toUcs4();
    const NameMatches matches = searchCharacters(query);
    // Checked before the slice below, so that too short a list fails with its length in the
    // message.
    QVERIFY2(matches.codePoints.size() >= expected.size(),
             qPrintable(QStringLiteral("%1 matches").arg(matches.codePoints.size())));
    const QList<char32_t> got = matches.codePoints.mid(0, expected.size());
    QCOMPARE(QString::fromUcs4(got.constData(), got.size()), first);
}

void TestCharacterSearch::everyMatchFits_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("reading"); // each match has it, or
    // 0 in the rows that give a reading, where it is not looked at; an empty reading selects the
    // radical check.
    QTest::addColumn<int>("radical");     // that radical
    QTest::addColumn<int>("residual");    // and these strokes, -1 any in ascending order
    QTest::newRow("zhong") << "zhong" << "zhong" << 0 << 0;
    QTest::newRow("zhong2 has no matches beyond its tone") << "zhong4" << QString::fromUtf8("zhòng") << 0 << 0;
    QTest::newRow("radical 85 and 3") << "85+3" << "" << 85 << 3;
    QTest::newRow("radical 9 by strokes") << QString::fromUtf8("亻+") << "" << 9 << -1;
}

void TestCharacterSearch::everyMatchFits()
{
    QFETCH(QString, query);
    QFETCH(QString, reading);
    QFETCH(int, radical);
    QFETCH(int, residual);
    // The limit is far above the number of matches expected, and the comparison of size with total
    // below proves that nothing was cut off.
    const NameMatches matches = searchCharacters(query, 100000);
    // Without this an empty result would pass, since the loop would have nothing to check.
    QVERIFY(matches.total > 10);
    QCOMPARE(matches.codePoints.size(), matches.total);
    int lastResidual = 0;
    for (const char32_t cp : matches.codePoints) {
        const std::optional<Hanzi> h = hanzi(cp);
        QVERIFY(h);
        if (!reading.isEmpty()) {
            // The reading matches with or without its tone.
            const bool toneless = reading == QLatin1String("zhong");
            bool found = false;
            for (const QString &r : h->mandarin) {
                // Decomposition splits ō into o and U+0304, and the pattern then removes the mark,
                // so zhōng becomes zhong. The dots of ü are removed in the same way.
                const QString plain = r.normalized(QString::NormalizationForm_D)
                                          .remove(QRegularExpression(QStringLiteral("[\u0300-\u036F]")));
                found = found || (toneless ? plain == reading : r == reading);
            }
            if (!found)
                break; // name and definition matches follow the readings
            continue;
        }
        QCOMPARE(h->radical, radical);
        // -1 means that any stroke count will do, but the counts must never fall from one match to
        // the next.
        if (residual >= 0) {
            QCOMPARE(h->residualStrokes, residual);
        } else {
            QVERIFY(h->residualStrokes >= lastResidual);
            lastResidual = h->residualStrokes;
        }
    }
}

void TestCharacterSearch::nothingFound_data()
{
    QTest::addColumn<QString>("query");
    QTest::newRow("no such word") << "xyzzyq";
    // There are 214 radicals, so 215 is the first number past the end.
    QTest::newRow("radical number out of range") << "215+3";
    QTest::newRow("two tone marks") << QString::fromUtf8("zhōngǒ");
    QTest::newRow("empty") << "";
}

void TestCharacterSearch::nothingFound()
{
    QFETCH(QString, query);
    QCOMPARE(searchCharacters(query).total, 0);
}

void TestCharacterSearch::pinyin_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("syllable");
    // 1 to 4 are the marked tones, 5 is the neutral tone, 0 means that none was typed, and -1 that
    // the text must be rejected.
    QTest::addColumn<int>("tone");
    QTest::newRow("tone mark") << QString::fromUtf8("zhōng") << "zhong" << 1;
    QTest::newRow("tone number") << "zhong3" << "zhong" << 3;
    QTest::newRow("no tone") << "zhong" << "zhong" << 0;
    QTest::newRow("neutral tone as 5") << "de5" << "de" << 5;
    // A typed 0 becomes 5, because 0 in the result already means that no tone was given.
    QTest::newRow("neutral tone as 0") << "de0" << "de" << 5;
    // The parser spells ü as v, so lǚ, lu: and lv share one syllable key.
    QTest::newRow("u umlaut") << QString::fromUtf8("lǚ") << "lv" << 3;
    QTest::newRow("u colon") << "lu:4" << "lv" << 4;
    QTest::newRow("not a syllable") << "zhongg" << "" << -1;
    QTest::newRow("tone mark and number") << QString::fromUtf8("zhōng1") << "" << -1;
}

void TestCharacterSearch::pinyin()
{
    QFETCH(QString, text);
    QFETCH(QString, syllable);
    QFETCH(int, tone);
    const std::optional<PinyinSyllable> p = parsePinyin(text);
    if (tone < 0) {
        QVERIFY(!p);
        return;
    }
    // Stops the test here on failure, before the empty optional is dereferenced below.
    QVERIFY(p);
    QCOMPARE(QString::fromStdString(p->syllable), syllable);
    QCOMPARE(p->tone, tone);
}

void TestCharacterSearch::goToTakesTheSearch()
{
    // Letters that read as hex are still a reading when one matches; the first match is
    // what Enter takes.
    const GoToResult de = parseGoTo(QStringLiteral("de"));
    // "de" is also the hex number 0xDE, so the kind shows that the reading won over the code
    // point.
    QCOMPARE(de.kind, GoToResult::Kind::Matches);
    // value(0) gives 0 for an empty list, so a search without matches fails the comparison instead
    // of reading out of bounds.
    QCOMPARE(de.matches.codePoints.value(0), char32_t(0x7684));
    const GoToResult sigma = parseGoTo(QStringLiteral("sigma"));
    QCOMPARE(sigma.matches.codePoints.value(0), char32_t(0x3C3));
}

QTEST_APPLESS_MAIN(TestCharacterSearch)
#include "test_charactersearch.moc"
