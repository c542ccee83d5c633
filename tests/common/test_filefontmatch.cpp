// A match for a pattern that names a font file, made among that file's fonts, is the match
// fontconfig makes among all fonts; patterns that name no single installed file are left to
// fontconfig.
#include "common/filefontmatch.h"
#include "common/fontconfiglibrary.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <functional>
#include <memory>

using namespace lettrino;

namespace {

using PatternPtr = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

// Takes ownership of the pattern. Null is allowed: unique_ptr then never calls FcPatternDestroy,
// so a failed match can be wrapped like a found one.
PatternPtr owned(FcPattern *pattern)
{
    return PatternPtr(pattern, &FcPatternDestroy);
}

// Turns a match into text so that QCOMPARE can set two matches side by side and print both. Null
// becomes a fixed text, so two failed matches compare equal and a test can ask for "(no match)"
// outright.
QString text(FcPattern *pattern)
{
    if (!pattern)
        return QStringLiteral("(no match)");
    FcChar8 *name = FcNameUnparse(pattern);
    const QString result = QString::fromUtf8(reinterpret_cast<const char *>(name));
    // FcNameUnparse hands over a malloc'ed string; fromUtf8 has already copied it.
    free(name);
    return result;
}

// Reads the first value only, and gives an empty array when the object is missing or holds no
// string. The bytes are copied because fontconfig's pointer leads into the font's own pattern.
QByteArray stringOf(FcPattern *font, const char *object)
{
    FcChar8 *value = nullptr;
    return FcPatternGetString(font, object, 0, &value) == FcResultMatch
        ? QByteArray(reinterpret_cast<const char *>(value))
        : QByteArray();
}

// What Qt asks when it opens an engine for a face: its family, file and index, the pixel
// size, then fontconfig's substitutions.
PatternPtr engineQuery(const QByteArray &family, const QByteArray &file, int index,
                       double pixelSize)
{
    PatternPtr pattern = owned(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8 *>(family.constData()));
    FcPatternAddString(pattern.get(), FC_FILE, reinterpret_cast<const FcChar8 *>(file.constData()));
    FcPatternAddInteger(pattern.get(), FC_INDEX, index);
    // A size of 0 leaves the element out, so FcDefaultSubstitute has to work one out below.
    if (pixelSize > 0)
        FcPatternAddDouble(pattern.get(), FC_PIXEL_SIZE, pixelSize);
    // The configured rules go first, while they can still tell what the query left unset; after
    // the defaults, every filled-in value would look like one that was asked for.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

// The match of fontconfig itself, over every font.
QString fontconfigsMatch(FcPattern *pattern)
{
    FcResult result = FcResultNoMatch;
    PatternPtr match = owned(fontconfigLibrary().fontMatch(nullptr, pattern, &result));
    return text(match.get());
}

// Keeps two outcomes apart that both come back as null: a match that was answered with no font,
// and a pattern left to fontconfig. Only the answered flag tells them apart, so callers check it
// as well as the text.
QString namedFileMatch(FcPattern *pattern, bool *answered)
{
    FcResult result = FcResultNoMatch;
    PatternPtr match = owned(matchNamedFontFile(nullptr, pattern, &result, answered));
    // A font returned along with a failing result code becomes a text that no real match unparses
    // to, so the comparison fails rather than hiding the wrong code.
    if (match && result != FcResultMatch)
        return QStringLiteral("(a match reported as none)");
    return text(match.get());
}

// Every font of a set, as Qt would open it, matched both ways.
void compareEveryFont(FcSetName setName, const std::function<PatternPtr(FcPattern *)> &query)
{
    // The set belongs to the current configuration, so it is not destroyed here.
    FcFontSet *set = FcConfigGetFonts(nullptr, setName);
    // An empty set would pass the loop with nothing compared. A failing check returns from this
    // helper only, and the calling test runs on.
    QVERIFY(set && set->nfont > 0);
    for (int i = 0; i < set->nfont; ++i) {
        PatternPtr pattern = query(set->fonts[i]);
        // Starts false, so the matcher has to set it. Both matches are then made from the very
        // same pattern.
        bool answered = false;
        const QString ours = namedFileMatch(pattern.get(), &answered);
        QVERIFY2(answered, qPrintable(text(pattern.get())));
        QCOMPARE(ours, fontconfigsMatch(pattern.get()));
    }
}

} // namespace

// Qt Test runs the slots in the order declared and feeds each one the rows of the slot with the
// same name and _data at its end.
class TestFileFontMatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void matchesAsFontconfig_data();
    void matchesAsFontconfig();
    void matchesApplicationFonts();
    void leavesOtherPatternsToFontconfig_data();
    void leavesOtherPatternsToFontconfig();
    void answersQtsMatches();
};

void TestFileFontMatch::initTestCase()
{
    // The expected matches come from the functions held here. A failure in initTestCase keeps the
    // other tests from running.
    QVERIFY(fontconfigLibrary().complete());
    // Collection faces are in the setup: the case where fontconfig chooses among the
    // faces of one file.
    FcFontSet *set = FcConfigGetFonts(nullptr, FcSetSystem);
    QVERIFY(set);
    // Each face of a collection is a font of its own in the set, with the same file as its
    // siblings, so a .ttc file with three faces adds 3.
    int collectionFaces = 0;
    for (int i = 0; i < set->nfont; ++i)
        collectionFaces += stringOf(set->fonts[i], FC_FILE).endsWith(".ttc");
    QCOMPARE(collectionFaces, 3);
}

void TestFileFontMatch::matchesAsFontconfig_data()
{
    QTest::addColumn<QByteArray>("family"); // empty: the font's own
    QTest::addColumn<double>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::newRow("as Qt opens a face") << QByteArray() << 16.0 << false;
    QTest::newRow("small size, another rule") << QByteArray() << 9.0 << false;
    QTest::newRow("no size") << QByteArray() << 0.0 << false;
    QTest::newRow("bold asked") << QByteArray() << 16.0 << true;
    QTest::newRow("another family's name") << QByteArray("Lettrino Test Pair Other") << 16.0
                                           << false;
    QTest::newRow("a family nobody has") << QByteArray("Lettrino No Such Face") << 16.0
                                         << false;
}

void TestFileFontMatch::matchesAsFontconfig()
{
    QFETCH(QByteArray, family);
    QFETCH(double, pixelSize);
    QFETCH(bool, bold);
    compareEveryFont(FcSetSystem, [&](FcPattern *font) {
        int index = 0;
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        // The file and index come from the font itself in every row; an empty family column takes
        // the font's own name too, and a filled one sets a name against the file.
        PatternPtr pattern = engineQuery(family.isEmpty() ? stringOf(font, FC_FAMILY) : family,
                                         stringOf(font, FC_FILE), index, pixelSize);
        // This comes after the substitutions, so no rule sees it, and adding appends: bold joins
        // the weights already in the pattern rather than replacing them.
        if (bold)
            FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_BOLD);
        return pattern;
    });
}

void TestFileFontMatch::matchesApplicationFonts()
{
    // Enough application fonts to be indexed, then one more after the index is made.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString source = QStringLiteral(LETTRINO_TEST_FONT_DIR "/LettrinoTestSans.ttf");
    // The copies differ in path but not in content, so only the file in the pattern can tell one
    // from another. False means the copy or the registration failed.
    const auto add = [&](int n) {
        const QString copy = folder.filePath(QStringLiteral("copy%1.ttf").arg(n));
        return QFile::copy(source, copy)
            && FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8 *>(
                                                   QFile::encodeName(copy).constData()));
    };
    for (int n = 0; n < 300; ++n)
        QVERIFY(add(n));
    const auto query = [](FcPattern *font) {
        return engineQuery(stringOf(font, FC_FAMILY), stringOf(font, FC_FILE), 0, 16.0);
    };
    compareEveryFont(FcSetApplication, query);
    // Adds copy300.ttf to the 300 fonts already compared. The second pass asks for it by file, so
    // answers drawn only from the earlier fonts would fail there.
    QVERIFY(add(300));
    compareEveryFont(FcSetApplication, query);
    // Application fonts last for the whole process; the later tests are to see the installed ones
    // only.
    FcConfigAppFontClear(nullptr);
}

void TestFileFontMatch::leavesOtherPatternsToFontconfig_data()
{
    QTest::addColumn<QByteArrayList>("files");
    QTest::addColumn<bool>("fileAsNumber");
    const QByteArray sans = LETTRINO_TEST_FONT_DIR "/LettrinoTestSans.ttf";
    const QByteArray wide = LETTRINO_TEST_FONT_DIR "/LettrinoTestWide.ttf";
    QTest::newRow("no file") << QByteArrayList() << false;
    QTest::newRow("a file not installed") << QByteArrayList {"/nonexistent/Sans.ttf"} << false;
    // Upper-cases the whole path, directories included: a path must agree in case to count as the
    // installed file.
    QTest::newRow("the file in other case") << QByteArrayList {sans.toUpper()} << false;
    QTest::newRow("two files") << QByteArrayList {sans, wide} << false;
    QTest::newRow("a file that is no string") << QByteArrayList() << true;
}

void TestFileFontMatch::leavesOtherPatternsToFontconfig()
{
    QFETCH(QByteArrayList, files);
    QFETCH(bool, fileAsNumber);
    // Built by hand because engineQuery puts in exactly one file, as a string.
    PatternPtr pattern = owned(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY,
                       reinterpret_cast<const FcChar8 *>("Lettrino Test Sans"));
    // Each call appends, so the row with two files gives one pattern with two file values.
    for (const QByteArray &file : files)
        FcPatternAddString(pattern.get(), FC_FILE,
                           reinterpret_cast<const FcChar8 *>(file.constData()));
    if (fileAsNumber)
        FcPatternAddInteger(pattern.get(), FC_FILE, 7);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    // Starts true, so the matcher must clear it; leaving the flag untouched fails the test.
    bool answered = true;
    QCOMPARE(namedFileMatch(pattern.get(), &answered), QStringLiteral("(no match)"));
    QVERIFY(!answered);
}

// Looks FcFontMatch up as the process does and requires another function than the library's own,
// then has Qt open a font and watches the count of direct matches rise.
void TestFileFontMatch::answersQtsMatches()
{
    // The program's FcFontMatch is the one the process calls, Qt included.
    QVERIFY(dlsym(RTLD_DEFAULT, "FcFontMatch") != reinterpret_cast<void *>(fontconfigLibrary().fontMatch));
    matchNamedFontFilesDirectly();
    // Read just before Qt opens the font. The check asks for more rather than for one more, since
    // Qt may match several times for one font.
    const unsigned long before = namedFontFileMatches();
    // Making a QFont and setting its size loads nothing; asking QFontMetrics for the height is
    // what makes Qt find a face.
    QFont font(QStringLiteral("Lettrino Test Wide"));
    font.setPixelSize(41); // an engine nobody opened yet
    QVERIFY(QFontMetrics(font).height() > 0);
    QVERIFY(namedFontFileMatches() > before);
}

// Creates the GUI application that QFontMetrics needs before any slot runs.
QTEST_MAIN(TestFileFontMatch)
#include "test_filefontmatch.moc"
