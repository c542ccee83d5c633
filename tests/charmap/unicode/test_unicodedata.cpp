/*
 * Checks the lookups for names, categories, blocks and character classes in two ways. Two slots
 * read the Unicode text files again and compare the tables with them from end to end, skipping
 * when a file cannot be opened and failing when it is too short. The other slots use hand-picked
 * rows, mostly at the edges of ranges and beyond the code space, and need no files. Hangul names
 * are rebuilt from Jamo.txt, so that file must be read before the ranges of UnicodeData.txt are
 * walked.
 */
#include "charmap/unicode/unicodedata.h"

#include <QFile>
#include <QTest>

#include <vector>

using namespace lettrino::unicode;

namespace {

// Pads to at least four digits, so 0x41 gives "0041" and 0x20000 gives "20000". Expected ideograph
// names are built with it too, so its format matters beyond the failure messages.
QString hex(char32_t codePoint)
{
    return QString::number(static_cast<uint>(codePoint), 16).toUpper().rightJustified(4, '0');
}

// The database the tables were generated from, read again by the test.
QString dataFile(const char *name)
{
    // The macro has to be a string literal, since it is joined to the slash at compile time.
    return QStringLiteral(LETTRINO_UNICODE_DATA_DIR "/") + QLatin1String(name);
}

// The short names of the Hangul jamo from Jamo.txt, from which a syllable's name is made.
class Jamo
{
public:
    // Has to succeed before syllable() is called, or the parts it joins are empty. False means the
    // file could not be opened.
    bool read()
    {
        QFile file(dataFile("Jamo.txt"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return false;
        while (!file.atEnd()) {
            const QByteArray line = file.readLine().split('#').first();
            const QList<QByteArray> fields = line.split(';');
            // Blank and comment lines have one field once the text after # is cut. The silent
            // initial U+110B has two fields, the second empty, so it passes and keeps an empty
            // name.
            if (fields.size() != 2)
                continue;
            const char32_t cp = fields[0].trimmed().toUInt(nullptr, 16);
            const QString name = QString::fromLatin1(fields[1].trimmed());
            // Each range has exactly as many code points as its array has slots to fill: 19
            // initials, 21 vowels and 27 finals.
            if (cp >= 0x1100 && cp <= 0x1112)
                m_leading[cp - 0x1100] = name;
            else if (cp >= 0x1161 && cp <= 0x1175)
                m_vowel[cp - 0x1161] = name;
            else if (cp >= 0x11A8 && cp <= 0x11C2)
                m_trailing[cp - 0x11A7] = name;
        }
        return true;
    }

    QString syllable(char32_t cp) const
    {
        // Expects cp within U+AC00 to U+D7A3, where syllables run by initial, then vowel, then
        // final. U+D4DB has index 10459 = 17 * 588 + 16 * 28 + 15, so initial 17 (P), vowel 16
        // (WI) and final 15 (LH) make PWILH.
        const char32_t index = cp - 0xAC00;
        return m_leading[index / (21 * 28)] + m_vowel[index % (21 * 28) / 28]
            + m_trailing[index % 28];
    }

private:
    QString m_leading[19];
    QString m_vowel[21];
    // Slot 0 stays empty for a syllable without a final, which is why read() subtracts 0x11A7, one
    // less than the first final.
    QString m_trailing[28];
};

QString unreadable(const QString &path)
{
    return path + QStringLiteral(" cannot be read: install the unicode-data package");
}

} // namespace

class TestUnicodeData : public QObject
{
    Q_OBJECT

private slots:
    void everyCodePointAgainstUnicodeData();
    void names_data();
    void names();
    void categories_data();
    void categories();
    void blocksAgainstBlocksFile();
    void blocks_data();
    void blocks();
    void classes_data();
    void classes();
    void graphic_data();
    void graphic();
    void version();
};

// Every line of UnicodeData.txt, and every code point it leaves out, against the tables.
void TestUnicodeData::everyCodePointAgainstUnicodeData()
{
    QFile file(dataFile("UnicodeData.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        QSKIP(qPrintable(unreadable(file.fileName())));

    Jamo jamo;
    if (!jamo.read())
        QSKIP(qPrintable(unreadable(dataFile("Jamo.txt"))));

    // Marks the code points the file accounts for, alone or within a range, so the last loop can
    // test the rest. The extra element makes kLastCodePoint itself a valid index.
    std::vector<bool> listed(kLastCodePoint + 1, false);
    // Carries the start of a range from its First line to the Last line that follows; the whole
    // range, both ends included, is tested there.
    char32_t rangeFirst = 0;
    int lines = 0;
    while (!file.atEnd()) {
        // The comparison leaves the slot on a malformed line, before the fields are indexed.
        const QList<QByteArray> fields = file.readLine().split(';');
        QCOMPARE(fields.size(), 15);
        const char32_t cp = fields[0].toUInt(nullptr, 16);
        const QString name = QString::fromLatin1(fields[1]);
        // Refers to the bytes in fields without copying them, so it must not outlive this pass of
        // the loop.
        const QLatin1String category(fields[2]);
        ++lines;

        if (name.endsWith(QLatin1String(", First>"))) {
            rangeFirst = cp;
            continue;
        }
        if (name.endsWith(QLatin1String(", Last>"))) {
            // Names in ranges are built: CJK and Tangut from the code point, Hangul from its
            // jamo (see names()); surrogates and private use have none.
            const QString label = name.mid(1, name.indexOf(',') - 1);
            for (char32_t c = rangeFirst; c <= cp; ++c) {
                listed[c] = true;
                if (categoryCode(generalCategory(c)) != category)
                    QFAIL(qPrintable(hex(c) + " in <" + label + "> is not " + category));
                const QString actual = characterName(c);
                // Stays empty for surrogates and private use, so a name found there is a failure.
                // Prefixes are matched for CJK and Tangut because labels such as "CJK Ideograph
                // Extension A" name further ranges with the same kind of name.
                QString expected;
                if (label.startsWith(QLatin1String("CJK Ideograph")))
                    expected = "CJK UNIFIED IDEOGRAPH-" + hex(c);
                else if (label.startsWith(QLatin1String("Tangut Ideograph")))
                    expected = "TANGUT IDEOGRAPH-" + hex(c);
                else if (label == QLatin1String("Hangul Syllable"))
                    expected = "HANGUL SYLLABLE " + jamo.syllable(c);
                if (actual != expected)
                    QFAIL(qPrintable(hex(c) + ": \"" + actual + "\", not \"" + expected + '"'));
            }
            continue;
        }
        listed[cp] = true;
        if (categoryCode(generalCategory(cp)) != category)
            QFAIL(qPrintable(hex(cp) + " is " + categoryCode(generalCategory(cp)) + ", not "
                             + category));
        // <control> stands for an empty Name property.
        const QString expected = name.startsWith('<') ? QString() : name;
        if (characterName(cp) != expected)
            QFAIL(qPrintable(hex(cp) + ": \"" + characterName(cp) + "\", not \"" + expected
                             + '"'));
    }
    // Comes before the loop below, which would otherwise blame the tables for the code points a
    // truncated file leaves out.
    QVERIFY2(lines > 30000, "UnicodeData.txt looks cut short");

    for (char32_t cp = 0; cp <= kLastCodePoint; ++cp) {
        if (listed[cp])
            continue;
        // Holds for noncharacters as well as for gaps such as U+0378: both are absent from the
        // file.
        if (generalCategory(cp) != QChar::Other_NotAssigned || !characterName(cp).isEmpty())
            QFAIL(qPrintable(hex(cp) + " is not in UnicodeData.txt but has a category or name"));
    }
}

void TestUnicodeData::names_data()
{
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<QString>("name");

    QTest::newRow("first stored name") << 0x20u << "SPACE";
    QTest::newRow("hyphenated word") << 0x2Du << "HYPHEN-MINUS";
    QTest::newRow("emoji") << 0x1F600u << "GRINNING FACE";
    // At 88 characters this row also shows that kMaxNameLength is large enough for names().
    QTest::newRow("longest name")
        << 0x1FBA8u << "BOX DRAWINGS LIGHT DIAGONAL UPPER CENTRE TO MIDDLE LEFT AND MIDDLE "
                       "RIGHT TO LOWER CENTRE";
    QTest::newRow("last stored name") << 0xE01EFu << "VARIATION SELECTOR-256";
    QTest::newRow("CJK extension A first") << 0x3400u << "CJK UNIFIED IDEOGRAPH-3400";
    QTest::newRow("CJK unified first") << 0x4E00u << "CJK UNIFIED IDEOGRAPH-4E00";
    QTest::newRow("CJK unified last") << 0x9FFFu << "CJK UNIFIED IDEOGRAPH-9FFF";
    QTest::newRow("CJK extension H last") << 0x323AFu << "CJK UNIFIED IDEOGRAPH-323AF";
    QTest::newRow("CJK compatibility first") << 0xF900u << "CJK COMPATIBILITY IDEOGRAPH-F900";
    QTest::newRow("CJK compatibility supplement last")
        << 0x2FA1Du << "CJK COMPATIBILITY IDEOGRAPH-2FA1D";
    QTest::newRow("Hangul first") << 0xAC00u << "HANGUL SYLLABLE GA";
    QTest::newRow("Hangul with final") << 0xAC01u << "HANGUL SYLLABLE GAG";
    // Index 6468 is 11 * 588 exactly: initial 11 is the silent one, vowel 0 is A and final 0 is
    // empty, which leaves just "A".
    QTest::newRow("Hangul silent initial") << 0xC544u << "HANGUL SYLLABLE A";
    QTest::newRow("Hangul three jamo") << 0xD4DBu << "HANGUL SYLLABLE PWILH";
    QTest::newRow("Hangul last") << 0xD7A3u << "HANGUL SYLLABLE HIH";
    QTest::newRow("Tangut first") << 0x17000u << "TANGUT IDEOGRAPH-17000";
    QTest::newRow("Tangut supplement last") << 0x18D08u << "TANGUT IDEOGRAPH-18D08";
    QTest::newRow("Khitan first") << 0x18B00u << "KHITAN SMALL SCRIPT CHARACTER-18B00";
    QTest::newRow("Khitan last") << 0x18CD5u << "KHITAN SMALL SCRIPT CHARACTER-18CD5";
    QTest::newRow("Nushu first") << 0x1B170u << "NUSHU CHARACTER-1B170";
    QTest::newRow("Nushu last") << 0x1B2FBu << "NUSHU CHARACTER-1B2FB";
    QTest::newRow("control has none") << 0x0u << QString();
    QTest::newRow("unassigned has none") << 0x378u << QString();
    QTest::newRow("gap after Khitan has none") << 0x18CD6u << QString();
    QTest::newRow("surrogate has none") << 0xD800u << QString();
    QTest::newRow("private use has none") << 0xE000u << QString();
    QTest::newRow("noncharacter has none") << 0xFFFFu << QString();
    QTest::newRow("last code point has none") << 0x10FFFFu << QString();
    QTest::newRow("beyond code space has none") << 0x110000u << QString();
    QTest::newRow("far beyond code space has none") << 0xFFFFFFFFu << QString();
}

void TestUnicodeData::names()
{
    QFETCH(uint, codePoint);
    QFETCH(QString, name);
    QCOMPARE(characterName(codePoint), name);
    // The returned length is what counts, as the buffer is not read afterwards; the text itself is
    // checked through characterName() above. A code point without a name must give length 0.
    char buffer[kMaxNameLength];
    QCOMPARE(writeCharacterName(codePoint, buffer), std::size_t(name.size()));
}

void TestUnicodeData::categories_data()
{
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<QString>("code");

    QTest::newRow("control") << 0x0u << "Cc";
    QTest::newRow("capital letter") << 0x41u << "Lu";
    QTest::newRow("combining acute") << 0x301u << "Mn";
    QTest::newRow("spacing mark") << 0x903u << "Mc";
    QTest::newRow("enclosing circle") << 0x20DDu << "Me";
    QTest::newRow("unassigned") << 0x378u << "Cn";
    // The database lists just the two ends of this range, so a code point in the middle shows that
    // the category covers the span between them.
    QTest::newRow("inside CJK range") << 0x6211u << "Lo";
    QTest::newRow("inside surrogates") << 0xDABCu << "Cs";
    QTest::newRow("inside private use") << 0xF0123u << "Co";
    QTest::newRow("noncharacter") << 0xFDD0u << "Cn";
    QTest::newRow("last code point") << 0x10FFFFu << "Cn";
    QTest::newRow("beyond code space") << 0x110000u << "Cn";
}

void TestUnicodeData::categories()
{
    QFETCH(uint, codePoint);
    QFETCH(QString, code);
    QCOMPARE(categoryCode(generalCategory(codePoint)), code);
}

void TestUnicodeData::blocksAgainstBlocksFile()
{
    QFile file(dataFile("Blocks.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        QSKIP(qPrintable(unreadable(file.fileName())));
    int blocks = 0;
    // End of the block before, used to spot gaps; this relies on the file being in ascending
    // order. Blocks that touch have first equal to previousLast + 1 and are not tested for a gap.
    char32_t previousLast = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().split('#').first().trimmed();
        if (line.isEmpty())
            continue;
        const QList<QByteArray> fields = line.split(';');
        // Splitting "0000..007F" at the dots gives "0000", an empty piece and "007F", so the first
        // and last pieces are the bounds.
        const QList<QByteArray> span = fields[0].split('.');
        const char32_t first = span.first().toUInt(nullptr, 16);
        const char32_t last = span.last().toUInt(nullptr, 16);
        const QString name = QString::fromLatin1(fields[1].trimmed());
        QCOMPARE(blockName(first), name);
        QCOMPARE(blockName(last), name);
        // A gap between blocks belongs to none.
        if (blocks > 0 && first > previousLast + 1)
            QCOMPARE(blockName(first - 1), QLatin1String());
        previousLast = last;
        ++blocks;
    }
    QVERIFY2(blocks > 300, "Blocks.txt looks cut short");
}

void TestUnicodeData::blocks_data()
{
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<QString>("block");

    QTest::newRow("first code point") << 0x0u << "Basic Latin";
    QTest::newRow("CJK") << 0x4E00u << "CJK Unified Ideographs";
    QTest::newRow("Hangul") << 0xC544u << "Hangul Syllables";
    QTest::newRow("emoji") << 0x1F600u << "Emoticons";
    QTest::newRow("last code point") << 0x10FFFFu << "Supplementary Private Use Area-B";
    QTest::newRow("no block after Tags") << 0xE0080u << QString();
    QTest::newRow("beyond code space") << 0x110000u << QString();
}

void TestUnicodeData::blocks()
{
    QFETCH(uint, codePoint);
    QFETCH(QString, block);
    QCOMPARE(blockName(codePoint), block);
}

void TestUnicodeData::classes_data()
{
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<bool>("noncharacter");
    QTest::addColumn<bool>("privateUse");
    QTest::addColumn<bool>("unassigned");
    QTest::addColumn<bool>("combining");

    QTest::newRow("letter") << 0x41u << false << false << false << false;
    QTest::newRow("nonspacing mark") << 0x301u << false << false << false << true;
    QTest::newRow("spacing mark") << 0x903u << false << false << false << true;
    QTest::newRow("enclosing mark") << 0x20DDu << false << false << false << true;
    QTest::newRow("unassigned") << 0x378u << false << false << true << false;
    QTest::newRow("unassigned in plane 3") << 0x323B0u << false << false << true << false;
    // Noncharacters have category Cn, as categories_data() expects, yet must not count as
    // unassigned: the two classes are kept apart.
    QTest::newRow("noncharacter FDD0") << 0xFDD0u << true << false << false << false;
    QTest::newRow("noncharacter FDEF") << 0xFDEFu << true << false << false << false;
    QTest::newRow("after noncharacters") << 0xFDF0u << false << false << false << false;
    // The last two code points of a plane are noncharacters, so this row and the next two try
    // planes 0, 1 and 16.
    QTest::newRow("noncharacter FFFE") << 0xFFFEu << true << false << false << false;
    QTest::newRow("noncharacter 1FFFF") << 0x1FFFFu << true << false << false << false;
    QTest::newRow("noncharacter 10FFFF") << 0x10FFFFu << true << false << false << false;
    QTest::newRow("private use first") << 0xE000u << false << true << false << false;
    QTest::newRow("private use last BMP") << 0xF8FFu << false << true << false << false;
    QTest::newRow("private use plane 16") << 0x10FFFDu << false << true << false << false;
    QTest::newRow("surrogate") << 0xD800u << false << false << false << false;
    // Belongs to no class, not even unassigned, although generalCategory() reports Cn for it.
    QTest::newRow("beyond code space") << 0x110000u << false << false << false << false;
}

void TestUnicodeData::classes()
{
    QFETCH(uint, codePoint);
    QFETCH(bool, noncharacter);
    QFETCH(bool, privateUse);
    QFETCH(bool, unassigned);
    QFETCH(bool, combining);
    QCOMPARE(isNoncharacter(codePoint), noncharacter);
    QCOMPARE(isPrivateUse(codePoint), privateUse);
    QCOMPARE(isUnassigned(codePoint), unassigned);
    QCOMPARE(isCombiningMark(codePoint), combining);
}

void TestUnicodeData::graphic_data()
{
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<bool>("graphic");
    QTest::newRow("letter") << 0x41u << true;
    QTest::newRow("mark") << 0x301u << true;
    QTest::newRow("ideograph") << 0x4E2Du << true;
    QTest::newRow("new in Unicode 15") << 0x1F6DCu << true;
    // Assigned is not enough to be graphic: spaces, separators, controls and format characters
    // leave no mark of their own and are expected to be false.
    QTest::newRow("space") << 0x20u << false;
    QTest::newRow("tab") << 0x09u << false;
    QTest::newRow("no-break space") << 0xA0u << false;
    QTest::newRow("ideographic space") << 0x3000u << false;
    QTest::newRow("line separator") << 0x2028u << false;
    QTest::newRow("zero width joiner") << 0x200Du << false;
    QTest::newRow("private use") << 0xE000u << false;
    QTest::newRow("unassigned") << 0x378u << false;
    QTest::newRow("surrogate") << 0xD800u << false;
}

void TestUnicodeData::graphic()
{
    QFETCH(uint, codePoint);
    QTEST(isGraphic(codePoint), "graphic");
}

void TestUnicodeData::version()
{
    // Pins the version of the tables. The rows that expect U+0378 or U+323B0 to be unassigned
    // depend on it too, since a later version may assign them.
    QCOMPARE(unicodeVersion(), QLatin1String("15.0.0"));
}

// Runs without an application object, as no test here needs an event loop. The .moc include below
// is needed because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(TestUnicodeData)
#include "test_unicodedata.moc"
