// A language check answered from memory is the one fontconfig makes, also when a set is
// asked again in another order, after it changed, or beside an equal set elsewhere.
#include "common/fontlanguagememo.h"

#include <QTest>

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <memory>

using namespace lettrino;

namespace {

using LangSetPtr = std::unique_ptr<FcLangSet, decltype(&FcLangSetDestroy)>;

LangSetPtr languageSet(const QByteArrayList &languages)
{
    LangSetPtr set(FcLangSetCreate(), &FcLangSetDestroy);
    for (const QByteArray &language : languages)
        FcLangSetAdd(set.get(), reinterpret_cast<const FcChar8 *>(language.constData()));
    return set;
}

FcLangResult fontconfigsCheck(const FcLangSet *set, const QByteArray &language)
{
    using HasLang = FcLangResult (*)(const FcLangSet *, const FcChar8 *);
    static const auto check = reinterpret_cast<HasLang>(
        dlsym(dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_NOLOAD), "FcLangSetHasLang"));
    return check(set, reinterpret_cast<const FcChar8 *>(language.constData()));
}

// Languages as Qt asks them, of tags fontconfig knows, one in other case, territories it
// compares by language, and some it does not know.
const QByteArrayList kAsked {"zh-cn", "zh-tw", "zh", "ZH-CN", "en", "fr", "ja", "ko",
                             "x-lettrino", "und-zsye", "ar"};

} // namespace

class TestFontLanguageMemo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answersAsFontconfig_data();
    void answersAsFontconfig();
    void followsAChangedSet();
    void isTheProcesssCheck();
};

void TestFontLanguageMemo::initTestCase()
{
    rememberFontLanguageChecks();
}

void TestFontLanguageMemo::answersAsFontconfig_data()
{
    QTest::addColumn<QByteArrayList>("languages");
    QTest::newRow("none") << QByteArrayList();
    QTest::newRow("Simplified Chinese") << QByteArrayList {"zh-cn"};
    QTest::newRow("Traditional Chinese") << QByteArrayList {"zh-tw", "zh-hk"};
    QTest::newRow("Latin") << QByteArrayList {"en", "fr", "de"};
    QTest::newRow("one fontconfig does not know") << QByteArrayList {"x-lettrino", "en"};
    QTest::newRow("CJK") << QByteArrayList {"zh-cn", "ja", "ko"};
}

void TestFontLanguageMemo::answersAsFontconfig()
{
    QFETCH(QByteArrayList, languages);
    // Two equal sets: the second is answered from what the first was asked.
    const LangSetPtr first = languageSet(languages);
    const LangSetPtr second = languageSet(languages);
    const unsigned long before = rememberedFontLanguageChecks();
    for (FcLangSet *set : {first.get(), second.get(), first.get()}) {
        for (const QByteArray &language : kAsked) {
            QCOMPARE(checkFontLanguage(set, reinterpret_cast<const FcChar8 *>(language.constData())),
                     fontconfigsCheck(set, language));
        }
        // In the other order, each a copy of the tag rather than the same string.
        for (auto language = kAsked.crbegin(); language != kAsked.crend(); ++language) {
            const QByteArray copy(language->constData(), language->size());
            QCOMPARE(checkFontLanguage(set, reinterpret_cast<const FcChar8 *>(copy.constData())),
                     fontconfigsCheck(set, copy));
        }
    }
    QVERIFY(rememberedFontLanguageChecks() >= before + 5 * kAsked.size());
}

void TestFontLanguageMemo::followsAChangedSet()
{
    // The same set, at the same address, with a language more: the answers follow it.
    const LangSetPtr set = languageSet({"zh-cn"});
    const auto japanese = reinterpret_cast<const FcChar8 *>("ja");
    QCOMPARE(checkFontLanguage(set.get(), japanese), FcLangDifferentLang);
    FcLangSetAdd(set.get(), japanese);
    QCOMPARE(checkFontLanguage(set.get(), japanese), FcLangEqual);
    FcLangSetDel(set.get(), japanese);
    QCOMPARE(checkFontLanguage(set.get(), japanese), FcLangDifferentLang);
}

void TestFontLanguageMemo::isTheProcesssCheck()
{
    // The program's FcLangSetHasLang is the one the process calls, Qt included.
    const LangSetPtr set = languageSet({"en"});
    const auto check = reinterpret_cast<FcLangResult (*)(const FcLangSet *, const FcChar8 *)>(
        dlsym(RTLD_DEFAULT, "FcLangSetHasLang"));
    QVERIFY(check);
    const auto english = reinterpret_cast<const FcChar8 *>("en");
    QCOMPARE(check(set.get(), english), FcLangEqual);
    const unsigned long before = rememberedFontLanguageChecks();
    QCOMPARE(check(set.get(), english), FcLangEqual);
    QCOMPARE(rememberedFontLanguageChecks(), before + 1);
}

QTEST_MAIN(TestFontLanguageMemo)
#include "test_fontlanguagememo.moc"
