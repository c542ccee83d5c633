// Qt's list of every font, made of the installed fonts' own patterns, gives Qt what
// fontconfig's list gives it, font by font in fontconfig's order; other questions are left
// to fontconfig.
#include "common/fontconfiglibrary.h"
#include "common/fontlistinplace.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>

using namespace lettrino;

namespace {

// Qt's question, as Qt asks it.
const char *const kQtsObjects[] = {
    FC_FAMILY,  FC_STYLE,   FC_WEIGHT,  FC_SLANT,    FC_SPACING,
    FC_FILE,    FC_INDEX,   FC_LANG,    FC_CHARSET,  FC_FOUNDRY,
    FC_SCALABLE, FC_PIXEL_SIZE, FC_WIDTH, FC_FAMILYLANG, FC_CAPABILITY};

using SetPtr = std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)>;

// Owns both halves of a list request, so they are freed even when a failed check returns early.
// The pattern starts empty, which matches every font; a test narrows it by adding values.
struct Question
{
    FcPattern *pattern = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetCreate();
    explicit Question(const QByteArrayList &names)
    {
        for (const QByteArray &name : names)
            FcObjectSetAdd(objects, name.constData());
    }
    // A copy would destroy the same pattern and object set a second time.
    Question(const Question &) = delete;
    Question &operator=(const Question &) = delete;
    ~Question()
    {
        FcPatternDestroy(pattern);
        FcObjectSetDestroy(objects);
    }
};

// Gives a fresh list on each call, so a test can add or drop a name without changing Qt's question
// for the others.
QByteArrayList qtsObjects()
{
    QByteArrayList names;
    for (const char *name : kQtsObjects)
        names << name;
    return names;
}

// The values Qt reads of a listed font: those it asks for, and the antialiasing.
QString valuesQtReads(FcPattern *font)
{
    // Builds one line per font: the object's name and "=", each value followed by "|", then ";". A
    // font without the value still shows it, as "antialias=;", so a missing value and a present
    // one never look alike.
    QString text;
    QByteArrayList objects = qtsObjects();
    // Not part of the question, so fontconfig's list carries none. An installed font's own pattern
    // may have one, and it would show up here as a difference.
    objects << FC_ANTIALIAS;
    for (const QByteArray &object : objects) {
        text += QString::fromLatin1(object) + QLatin1Char('=');
        FcValue value;
        // Walks the values by position until fontconfig reports no more, so their number and order
        // count: the same family names in another order give another text.
        for (int n = 0; FcPatternGet(font, object.constData(), n, &value) == FcResultMatch; ++n) {
            // A pattern holding this one value lets FcNameUnparse write any type, language and
            // character sets included. The value still belongs to the font; FcPatternAdd saves its
            // own copy, so destroying this pattern leaves the font alone.
            FcPattern *one = FcPatternCreate();
            FcPatternAdd(one, object.constData(), value, FcTrue);
            FcChar8 *unparsed = FcNameUnparse(one);
            text += QString::fromUtf8(reinterpret_cast<const char *>(unparsed)) + QLatin1Char('|');
            free(unparsed);
            FcPatternDestroy(one);
        }
        text += QLatin1Char(';');
    }
    return text;
}

// The reference answer, asked of the library's function directly rather than through the program's
// FcFontList. A null set gives an empty list.
QStringList listedByFontconfig(const Question &question)
{
    SetPtr set(fontconfigLibrary().fontList(nullptr, question.pattern, question.objects),
               &FcFontSetDestroy);
    QStringList fonts;
    for (int i = 0; set && i < set->nfont; ++i)
        fonts << valuesQtReads(set->fonts[i]);
    return fonts;
}

// Destroying the set gives back one reference on each of its patterns, so a list made of installed
// patterns must hold its own reference on each. A null set reads as an empty list, which is why
// callers check the flag too.
QStringList listedInPlace(const Question &question, bool *answered)
{
    SetPtr set(listFontsInPlace(nullptr, question.pattern, question.objects, answered),
               &FcFontSetDestroy);
    QStringList fonts;
    for (int i = 0; set && i < set->nfont; ++i)
        fonts << valuesQtReads(set->fonts[i]);
    return fonts;
}

bool addApplicationFont(const QString &file)
{
    // The encoded name is a temporary that lives until the end of this full expression, long
    // enough for the call.
    return FcConfigAppFontAddFile(
        nullptr, reinterpret_cast<const FcChar8 *>(QFile::encodeName(file).constData()));
}

} // namespace

class TestFontListInPlace : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answersQtsList();
    void listsAsFontconfig_data();
    void listsAsFontconfig();
    void leavesOtherQuestionsToFontconfig_data();
    void leavesOtherQuestionsToFontconfig();
    void cleanup();
};

void TestFontListInPlace::initTestCase()
{
    QVERIFY(fontconfigLibrary().listsInPlace());
    // Before Qt lists the fonts: answersQtsList sees Qt's own call.
    listQtsFontsInPlace();
}

void TestFontListInPlace::answersQtsList()
{
    // Asking for the families makes Qt fill its font database with a single list of all fonts. No
    // rise would mean the call went to fontconfig, and a rise of two that Qt listed twice.
    const unsigned long before = fontListsInPlace();
    const QStringList families = QFontDatabase::families();
    QCOMPARE(fontListsInPlace(), before + 1);
    // Qt names the family as fontconfig lists it for a Chinese user.
    QVERIFY(families.contains(QStringLiteral("乐字测试双体")));
    QVERIFY(!families.contains(QStringLiteral("Lettrino Test Pair Other")));
    QVERIFY(families.contains(QStringLiteral("Lettrino Test Wide")));
}

void TestFontListInPlace::listsAsFontconfig_data()
{
    QTest::addColumn<int>("applicationFonts");
    QTest::newRow("the installed fonts") << 0;
    QTest::newRow("and application fonts") << 40;
}

void TestFontListInPlace::listsAsFontconfig()
{
    QFETCH(int, applicationFonts);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QStringList sources {QStringLiteral(LETTRINO_TEST_FONT_DIR "/LettrinoTestSans.ttf"),
                               QStringLiteral(LETTRINO_TEST_FONT_DIR "/LettrinoTestWide.ttf")};
    // The sources alternate: copy0 is Sans, copy1 is Wide, and so on, 20 of each for 40 fonts.
    // Every copy has its own path, so none counts as a font added twice.
    for (int n = 0; n < applicationFonts; ++n) {
        const QString copy = folder.filePath(QStringLiteral("copy%1.ttf").arg(n));
        QVERIFY(QFile::copy(sources.at(n % sources.size()), copy));
        QVERIFY(addApplicationFont(copy));
    }

    const Question question(qtsObjects());
    const QStringList expected = listedByFontconfig(question);
    // Guards against a setup too small to prove anything: with 40 application fonts, at least 49
    // must be listed.
    QVERIFY(expected.size() > 8 + applicationFonts);
    // The setup has what the list must repeat: names fontconfig reorders for the user,
    // and a face with an antialiasing value, which no listed font has.
    QVERIFY(expected.join(QString()).contains(QStringLiteral("family=乐字测试双体|Lettrino")));
    const FcFontSet *installed = FcConfigGetFonts(nullptr, FcSetSystem);
    QVERIFY(installed);
    // Only the presence of the value counts; whether it is true or false is ignored.
    const auto ownAntialiasing = [](FcPattern *font) {
        FcBool antialias = FcTrue;
        return FcPatternGetBool(font, FC_ANTIALIAS, 0, &antialias) == FcResultMatch;
    };
    QCOMPARE(std::count_if(installed->fonts, installed->fonts + installed->nfont, ownAntialiasing),
             1);

    bool answered = false;
    const QStringList ours = listedInPlace(question, &answered);
    QVERIFY(answered);
    // Equal sizes first, so that the loop can index both lists. Comparing font by font then names
    // the first one that differs, order included.
    QCOMPARE(ours.size(), expected.size());
    for (int i = 0; i < ours.size(); ++i)
        QCOMPARE(ours.at(i), expected.at(i));
}

void TestFontListInPlace::leavesOtherQuestionsToFontconfig_data()
{
    QTest::addColumn<QByteArrayList>("objects");
    QTest::addColumn<QByteArray>("family"); // asked in the pattern, unless empty
    QTest::addColumn<bool>("fontTwice"); // one application font added twice
    QTest::newRow("other values") << QByteArrayList {FC_FAMILY, FC_CHARSET} << QByteArray()
                                  << false;
    QTest::newRow("one value more") << (qtsObjects() << FC_FULLNAME) << QByteArray() << false;
    // Drops the first name, the family, which leaves 14 of the 15.
    QTest::newRow("one value less") << qtsObjects().mid(1) << QByteArray() << false;
    QTest::newRow("fonts of one family") << qtsObjects() << QByteArray("Lettrino Test Sans")
                                         << false;
    // Fontconfig lists the font once; which one it keeps is its own to say.
    QTest::newRow("a font added twice") << qtsObjects() << QByteArray() << true;
}

// Checks two things for each row: the in-place list declines and returns nothing, and the
// program's FcFontList still gives the full answer of fontconfig.
void TestFontListInPlace::leavesOtherQuestionsToFontconfig()
{
    QFETCH(QByteArrayList, objects);
    QFETCH(QByteArray, family);
    QFETCH(bool, fontTwice);
    // The same path is registered twice, unlike the copies in listsAsFontconfig, which each have a
    // path of their own.
    if (fontTwice) {
        const QString font = QStringLiteral(LETTRINO_TEST_FONT_DIR "/LettrinoTestSymbol.ttf");
        QVERIFY(addApplicationFont(font));
        QVERIFY(addApplicationFont(font));
    }
    const Question question(objects);
    if (!family.isEmpty())
        FcPatternAddString(question.pattern, FC_FAMILY,
                           reinterpret_cast<const FcChar8 *>(family.constData()));
    // Starts true so that declining has to be reported; an empty list alone could also be an
    // answer that found no fonts.
    bool answered = true;
    QVERIFY(listedInPlace(question, &answered).isEmpty());
    QVERIFY(!answered);
    // The program's FcFontList hands such questions on.
    SetPtr set(FcFontList(nullptr, question.pattern, question.objects), &FcFontSetDestroy);
    // The loop below reads the set without a null test of its own.
    QVERIFY(set);
    QStringList handedOn;
    for (int i = 0; i < set->nfont; ++i)
        handedOn << valuesQtReads(set->fonts[i]);
    // Compares the order too, so a handed-on list must not be rearranged on its way.
    QCOMPARE(handedOn, listedByFontconfig(question));
}

// Qt Test calls this after every row, failed ones included. Without it the application fonts of
// one row would turn up in the lists of the next.
void TestFontListInPlace::cleanup()
{
    FcConfigAppFontClear(nullptr);
}

// Creates the GUI application that QFontDatabase needs before the slots run.
QTEST_MAIN(TestFontListInPlace)
#include "test_fontlistinplace.moc"
