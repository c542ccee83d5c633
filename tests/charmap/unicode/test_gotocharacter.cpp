/*
 * Checks the way from typed text to a cell of the character grid. Input goes through parseGoTo,
 * which answers with a code point, a refusal with a message, a list of matches or nothing. Name
 * search is compared with fixed lists and also with a slow search written here, which scans the
 * words of every name. The last tests take code points through goToTarget, first with chosen
 * examples and then over the whole code space. The only shared state is the word table and its
 * separator pattern, both built on first use and not changed afterwards.
 */
#include "charmap/unicode/gotocharacter.h"
#include "charmap/unicode/namesearch.h"
#include "charmap/unicode/unicodedata.h"

#include <QRegularExpression>
#include <QTest>

#include <utility>

using namespace lettrino::unicode;
using Kind = GoToResult::Kind;

// Lets Qt's meta-type system carry the list as a test data column. The macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(QList<char32_t>)

namespace {

const QRegularExpression &separators()
{
    // A run of spaces and hyphens counts as one separator, so HYPHEN-MINUS gives the two words
    // HYPHEN and MINUS. Names and queries are split by the same pattern, which keeps the slow
    // search consistent with itself.
    static const QRegularExpression separators(QStringLiteral("[\\s-]+"));
    return separators;
}

// Every code point that has a name, with its name split into words.
const QList<std::pair<char32_t, QStringList>> &namedCodePoints()
{
    // The lambda runs once, on the first call, because it asks for the name of more than a million
    // code points. Later calls reuse the list.
    static const QList<std::pair<char32_t, QStringList>> named = [] {
        QList<std::pair<char32_t, QStringList>> list;
        for (char32_t cp = 0; cp <= kLastCodePoint; ++cp) {
            const QString name = characterName(cp);
            // Code points without a name are left out. The rest stay in ascending order, which
            // searchByHand passes on to its matches.
            if (!name.isEmpty())
                list.append({cp, name.split(separators())});
        }
        return list;
    }();
    return named;
}

// The matches found the slow way, from every name's words.
NameMatches searchByHand(const QString &query, qsizetype limit)
{
    // Names are in capitals and the word comparison below is case-sensitive, so the query is
    // raised to capitals first. Empty parts are dropped because no name has an empty word to
    // match.
    const QStringList words = query.toUpper().split(separators(), Qt::SkipEmptyParts);
    NameMatches matches;
    // With no words the check below would hold for every name, and an empty query would match them
    // all.
    if (words.isEmpty())
        return matches;
    for (const auto &[cp, nameWords] : namedCodePoints()) {
        bool all = true;
        // contains compares whole list entries, so GRIN does not match GRINNING. The order of the
        // words does not matter.
        for (const QString &word : words)
            all = all && nameWords.contains(word);
        if (!all)
            continue;
        // Counted before the limit is applied, so the total goes on growing after the list is
        // full.
        ++matches.total;
        if (matches.codePoints.size() < limit)
            matches.codePoints.append(cp);
    }
    return matches;
}

} // namespace

class TestGoToCharacter : public QObject
{
    Q_OBJECT

private slots:
    void codePoints_data();
    void codePoints();
    void refusals_data();
    void refusals();
    void emptyInputFindsNothing_data();
    void emptyInputFindsNothing();
    void nameWords_data();
    void nameWords();
    void searchAgreesWithEveryName_data();
    void searchAgreesWithEveryName();
    void searchKeepsTotalBeyondLimit();
    void targets_data();
    void targets();
    void everyTargetKeepsPageInvariants();
};

void TestGoToCharacter::codePoints_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<uint>("codePoint");

    QTest::newRow("bare hex") << "4E00" << 0x4E00u;
    QTest::newRow("U+ upper") << "U+4E00" << 0x4E00u;
    QTest::newRow("u+ lower") << "u+4e00" << 0x4E00u;
    QTest::newRow("0x prefix") << "0x1F600" << 0x1F600u;
    QTest::newRow("0X mixed case") << "0X1f600" << 0x1F600u;
    QTest::newRow("U+ short") << "U+41" << 0x41u;
    // Ten digits, but the value is only 0x41: the number's size decides whether it is too large,
    // not its length.
    QTest::newRow("leading zeros") << "0x0000000041" << 0x41u;
    QTest::newRow("spaces around") << "  U+4E00\t" << 0x4E00u;
    // Zero is a real answer here, so callers must tell success by the kind and not by a non-zero
    // code point.
    QTest::newRow("U+0 is a code point") << "U+0" << 0x0u;
    QTest::newRow("last code point") << "10FFFF" << 0x10FFFFu;
    // Hex letters can also be a word, as "face" is in the name search below. FFFE is none, so it
    // is read as a number.
    QTest::newRow("letters that are no name's word") << "FFFE" << 0xFFFEu;
    QTest::newRow("noncharacter is shown") << "U+FFFF" << 0xFFFFu;
    QTest::newRow("unassigned is shown") << "U+378" << 0x378u;
    QTest::newRow("first after surrogates") << "E000" << 0xE000u;
    QTest::newRow("pasted CJK character") << QString::fromUtf8("我") << 0x6211u;
    QTest::newRow("pasted with spaces") << QString::fromUtf8(" 我 ") << 0x6211u;
    // Two UTF-16 units that form one character, which must not be taken for two characters or for
    // a lone surrogate.
    QTest::newRow("surrogate pair") << QString::fromUcs4(U"\U0001F600", 1) << 0x1F600u;
    QTest::newRow("lone combining mark") << QString(QChar(0x0301)) << 0x301u;
    // A single character stands for itself: "7" is U+0037, not U+0007, and "a" below is U+0061,
    // not U+000A.
    QTest::newRow("digit is the character") << "7" << 0x37u;
    QTest::newRow("letter is the character") << "a" << 0x61u;
    // One space alone is a pasted character, whereas several spaces are empty input, as
    // emptyInputFindsNothing checks.
    QTest::newRow("pasted space") << " " << 0x20u;
    QTest::newRow("pasted ideographic space") << QString(QChar(0x3000)) << 0x3000u;
}

void TestGoToCharacter::codePoints()
{
    QFETCH(QString, input);
    QFETCH(uint, codePoint);
    const GoToResult result = parseGoTo(input);
    QCOMPARE(result.kind, Kind::CodePoint);
    QCOMPARE(uint(result.codePoint), codePoint);
}

void TestGoToCharacter::refusals_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("messagePart");

    // Fragments of the Chinese messages: "surrogate code point", "beyond the range of Unicode" and
    // "hexadecimal digits". If the wording of a message changes, these must change with it.
    const QString surrogate = QStringLiteral("代理码位");
    const QString tooLarge = QStringLiteral("超出了 Unicode 的范围");
    const QString notHex = QStringLiteral("十六进制数字");
    QTest::newRow("first surrogate") << "U+D800" << surrogate;
    QTest::newRow("last surrogate bare") << "DFFF" << surrogate;
    QTest::newRow("lone high surrogate unit") << QString(QChar(0xD83D)) << surrogate;
    QTest::newRow("lone low surrogate unit") << QString(QChar(0xDE00)) << surrogate;
    QTest::newRow("one past the code space") << "110000" << tooLarge;
    // The number does not fit in 64 bits. It must be reported as too large, not wrap round to some
    // valid code point.
    QTest::newRow("many digits") << "U+FFFFFFFFFFFFFFFFFFFF" << tooLarge;
    QTest::newRow("U+ without digits") << "U+" << notHex;
    QTest::newRow("0x without digits") << "0x" << notHex;
    // After a prefix the input can only be a number, so a wrong digit is refused instead of being
    // searched for as a name.
    QTest::newRow("non-hex digit") << "U+4E0G" << notHex;
    // Spaces round the input are ignored, but not one between the prefix and its digits.
    QTest::newRow("space after prefix") << "U+ 4E00" << notHex;
}

void TestGoToCharacter::refusals()
{
    QFETCH(QString, input);
    QFETCH(QString, messagePart);
    const GoToResult result = parseGoTo(input);
    QCOMPARE(result.kind, Kind::Refused);
    QVERIFY2(result.message.contains(messagePart), qPrintable(result.message));
    QVERIFY(result.matches.codePoints.isEmpty());
}

void TestGoToCharacter::emptyInputFindsNothing_data()
{
    QTest::addColumn<QString>("input");
    QTest::newRow("empty") << QString();
    QTest::newRow("spaces") << "   ";
}

void TestGoToCharacter::emptyInputFindsNothing()
{
    QFETCH(QString, input);
    const GoToResult result = parseGoTo(input);
    QCOMPARE(result.kind, Kind::Nothing);
    QVERIFY(result.message.isEmpty());
    QCOMPARE(result.matches.total, 0);
}

void TestGoToCharacter::nameWords_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QList<char32_t>>("expected");
    // -1 where the exact total is not pinned; nameWords then asks only for more matches than are
    // listed.
    QTest::addColumn<qsizetype>("total");

    QTest::newRow("two words")
        << "grinning face"
        << QList<char32_t>{0x1F600, 0x1F601, 0x1F638, 0x1F929, 0x1F92A} << qsizetype(5);
    QTest::newRow("order and case free")
        << "FACE Grinning"
        << QList<char32_t>{0x1F600, 0x1F601, 0x1F638, 0x1F929, 0x1F92A} << qsizetype(5);
    QTest::newRow("ideographic space between words")
        << QStringLiteral("grinning\u3000face")
        << QList<char32_t>{0x1F600, 0x1F601, 0x1F638, 0x1F929, 0x1F92A} << qsizetype(5);
    QTest::newRow("part of a word is no match") << "grin" << QList<char32_t>{} << qsizetype(0);
    QTest::newRow("letters alone are words")
        << "face" << QList<char32_t>{0x2639, 0x263A, 0x263B} << qsizetype(-1);
    // In code point order: the ASCII character, then its small, fullwidth and tag forms. Both rows
    // below must find these four, whichever way the words are typed.
    const QList<char32_t> hyphenMinus{0x2D, 0xFE63, 0xFF0D, 0xE002D};
    QTest::newRow("hyphenated part") << "minus hyphen" << hyphenMinus << qsizetype(4);
    QTest::newRow("typed with hyphen") << "hyphen-minus" << hyphenMinus << qsizetype(4);
    // U+1F229 is SQUARED CJK UNIFIED IDEOGRAPH-4E00.
    QTest::newRow("ideograph by its number")
        << "cjk ideograph 4e00" << QList<char32_t>{0x4E00, 0x1F229} << qsizetype(2);
    // Here the number is a word of the name and is compared as text, so the leading zero that
    // parseGoTo accepts finds nothing.
    QTest::newRow("number must be the name's spelling")
        << "cjk ideograph 04e00" << QList<char32_t>{} << qsizetype(0);
    // The ranges' 97046 and 52 squared or bracketed forms whose names cite one.
    QTest::newRow("all unified ideographs")
        << "cjk unified ideograph" << QList<char32_t>{0x3400, 0x3401} << qsizetype(97046 + 52);
    QTest::newRow("Hangul syllable by its jamo")
        << "hangul syllable gag" << QList<char32_t>{0xAC01} << qsizetype(1);
    // The silent initial adds no letter to the name, so U+C544 is just HANGUL SYLLABLE A.
    QTest::newRow("Hangul silent initial")
        << "syllable hangul a" << QList<char32_t>{0xC544} << qsizetype(1);
    // The main block runs from U+17000 to U+187F7, which is 0x17F8 or 6136 ideographs; the
    // supplement adds 9.
    QTest::newRow("Tangut with supplement")
        << "tangut ideograph" << QList<char32_t>{0x17000} << qsizetype(6136 + 9);
    QTest::newRow("Chinese words match no name")
        << QString::fromUtf8("笑脸") << QList<char32_t>{} << qsizetype(0);
}

// The first name matches, in code point order, and their total (-1: more than listed).
// The go-to search ranks them and adds other ways of finding a character
// (test_charactersearch); the names alone are matched here.
void TestGoToCharacter::nameWords()
{
    QFETCH(QString, input);
    QFETCH(QList<char32_t>, expected);
    QFETCH(qsizetype, total);
    const NameMatches matches = searchNames(input);
    // Only the head of the list is compared. For an empty expected list this holds whatever was
    // found, so such rows rely on their total of 0.
    QCOMPARE(matches.codePoints.mid(0, expected.size()), expected);
    if (total >= 0)
        QCOMPARE(matches.total, total);
    else
        QVERIFY(matches.total > expected.size());
}

void TestGoToCharacter::searchAgreesWithEveryName_data()
{
    QTest::addColumn<QString>("query");
    QTest::newRow("emoji") << "smiling face";
    QTest::newRow("common word") << "arrow";
    QTest::newRow("hyphenated part") << "minus";
    QTest::newRow("word of several scripts") << "letter small capital";
    QTest::newRow("compatibility ideograph") << "compatibility ideograph fa0e";
    QTest::newRow("Khitan") << "khitan";
    QTest::newRow("Hangul syllable") << "hangul syllable pwilh";
    QTest::newRow("nothing") << "no such words";
}

void TestGoToCharacter::searchAgreesWithEveryName()
{
    QFETCH(QString, query);
    // Both searches get the same limit, so their lists are cut at the same place and can be
    // compared whole, while the totals cover the matches past it.
    const NameMatches fast = searchNames(query, 50);
    const NameMatches slow = searchByHand(query, 50);
    QCOMPARE(fast.total, slow.total);
    QCOMPARE(fast.codePoints, slow.codePoints);
}

void TestGoToCharacter::searchKeepsTotalBeyondLimit()
{
    // The limit may shorten the list but must change neither the total nor which matches come
    // first.
    const NameMatches capped = searchNames(QStringLiteral("latin letter"), 10);
    const NameMatches all = searchNames(QStringLiteral("latin letter"), 100000);
    QCOMPARE(capped.codePoints.size(), 10);
    QCOMPARE(capped.total, all.total);
    // Shows that the larger limit cut nothing off, so this list can serve as the reference for the
    // capped one.
    QCOMPARE(all.codePoints.size(), all.total);
    QCOMPARE(capped.codePoints, all.codePoints.mid(0, 10));
}

void TestGoToCharacter::targets_data()
{
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<int>("pageBase");
    // Rows and columns count from 1. For U+0041 the last two hex digits are 4 and 1, which gives
    // row 5 and column 2.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");

    QTest::newRow("first cell") << 0x0u << 0x0 << 1 << 1;
    QTest::newRow("A") << 0x41u << 0x0 << 5 << 2;
    QTest::newRow("last cell of page 0") << 0xFFu << 0x0 << 16 << 16;
    QTest::newRow("CJK page start") << 0x4E00u << 0x4E00 << 1 << 1;
    QTest::newRow("wo") << 0x6211u << 0x6200 << 2 << 2;
    QTest::newRow("before surrogates") << 0xD7FFu << 0xD700 << 16 << 16;
    QTest::newRow("after surrogates") << 0xE000u << 0xE000 << 1 << 1;
    // The page is the code point with its last two hex digits cleared: 0x1F64F lies on page
    // 0x1F600, and digits 4 and F give row 5, column 16.
    QTest::newRow("emoji") << 0x1F64Fu << 0x1F600 << 5 << 16;
    QTest::newRow("last code point") << 0x10FFFFu << 0x10FF00 << 16 << 16;
}

void TestGoToCharacter::targets()
{
    QFETCH(uint, codePoint);
    QFETCH(int, pageBase);
    QFETCH(int, row);
    QFETCH(int, column);
    const std::optional<GoToTarget> target = goToTarget(codePoint);
    QVERIFY(target);
    QCOMPARE(target->pageBase, pageBase);
    QCOMPARE(target->row, row);
    QCOMPARE(target->column, column);
}

// The grid shows PageBase + 16 * (row - 1) + (column - 1) in a cell; a page base is a
// multiple of 0x100 up to 0x10FF00 and never a surrogate page.
void TestGoToCharacter::everyTargetKeepsPageInvariants()
{
    // Runs one past the last code point, so that the refusal beyond the end of the code space is
    // tested as well.
    for (char32_t cp = 0; cp <= 0x110000; ++cp) {
        const std::optional<GoToTarget> target = goToTarget(cp);
        // Surrogates have no cell to go to, so they must give no target, just like numbers past
        // the end.
        if (isSurrogate(cp) || cp > kLastCodePoint) {
            QVERIFY2(!target, qPrintable(QString::number(uint(cp), 16)));
            continue;
        }
        QVERIFY(target);
        QVERIFY(target->pageBase % 0x100 == 0 && target->pageBase <= 0x10FF00);
        QVERIFY(target->pageBase < 0xD800 || target->pageBase > 0xDFFF);
        // Turns the target back into a code point. For U+6211 that is 0x6200 + 16 * (2 - 1) + 2 -
        // 1, which is 0x6211 again.
        QCOMPARE(char32_t(target->pageBase + 16 * (target->row - 1) + target->column - 1), cp);
    }
}

QTEST_APPLESS_MAIN(TestGoToCharacter)
#include "test_gotocharacter.moc"
