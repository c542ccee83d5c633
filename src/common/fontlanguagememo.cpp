#include "fontlanguagememo.h"

#include "commonlog.h"
#include "fontconfiglibrary.h"

#include <atomic>
#include <string>
#include <unordered_map>
#include <vector>

namespace lettrino {

namespace {

std::atomic<bool> g_enabled {false};

using HasLang = FcLangResult (*)(const FcLangSet *, const FcChar8 *);

struct Answer
{
    const FcChar8 *asked; // as the caller passed it: Qt passes the same strings each time
    std::string language;
    FcLangResult answer;
};

// One set of languages seen, with fontconfig's answer for each language asked of it.
struct RememberedSet
{
    FcLangSet *languages = nullptr; // a copy
    std::vector<Answer> answers;
};

// Bounded: past the bounds, new sets and languages are asked of fontconfig each time.
constexpr std::size_t kMostSets = 65536;
constexpr std::size_t kMostAnswersASet = 256;

// Each thread's own, so that no lock is taken: Qt checks its fonts on one thread.
class Memory
{
public:
    ~Memory()
    {
        const FontconfigLibrary &fc = fontconfigLibrary();
        for (auto &entry : m_sets)
            fc.langSetDestroy(entry.second.languages);
    }

    FcLangResult check(const FontconfigLibrary &fc, HasLang ask, const FcLangSet *languages,
                       const FcChar8 *language)
    {
        // Qt asks its languages of one font after another: the set of the last call
        // comes first, and its answers in the order asked last time.
        if (languages != m_lastAsked || !m_last || !fc.langSetEqual(m_last->languages, languages))
            findSet(fc, languages);
        if (m_last) {
            std::vector<Answer> &answers = m_last->answers;
            if (m_next < answers.size() && answers[m_next].asked == language) {
                ++m_remembered;
                return answers[m_next++].answer;
            }
            const auto *tag = reinterpret_cast<const char *>(language);
            for (std::size_t i = 0; i < answers.size(); ++i) {
                if (answers[i].asked == language || answers[i].language == tag) {
                    m_next = i + 1;
                    ++m_remembered;
                    return answers[i].answer;
                }
            }
        }
        const FcLangResult answer = ask(languages, language);
        if (m_last && m_last->answers.size() < kMostAnswersASet) {
            m_last->answers.push_back({language, reinterpret_cast<const char *>(language), answer});
            m_next = m_last->answers.size();
        }
        return answer;
    }

    unsigned long remembered() const { return m_remembered; }

private:
    void findSet(const FontconfigLibrary &fc, const FcLangSet *languages)
    {
        m_lastAsked = languages;
        m_last = nullptr;
        m_next = 0;
        const FcChar32 hash = fc.langSetHash(languages);
        for (auto [it, end] = m_sets.equal_range(hash); it != end && !m_last; ++it) {
            if (fc.langSetEqual(it->second.languages, languages))
                m_last = &it->second;
        }
        if (!m_last && m_sets.size() < kMostSets) {
            if (FcLangSet *copy = fc.langSetCopy(languages))
                m_last = &m_sets.emplace(hash, RememberedSet {copy, {}})->second;
        }
    }

    std::unordered_multimap<FcChar32, RememberedSet> m_sets;
    const FcLangSet *m_lastAsked = nullptr;
    RememberedSet *m_last = nullptr; // the remembered set equal to m_lastAsked
    std::size_t m_next = 0;          // the answer after the last one given
    unsigned long m_remembered = 0;
};

thread_local Memory t_memory;

bool canRemember(const FontconfigLibrary &fc)
{
    return fc.langSetHash && fc.langSetCopy && fc.langSetEqual && fc.langSetDestroy
        && fc.langSetHasLang;
}

} // namespace

void rememberFontLanguageChecks()
{
    if (!canRemember(fontconfigLibrary())) {
        qCDebug(lcCommon) << "fontconfig cannot be asked: every language check goes to it";
        return;
    }
    g_enabled = true;
}

unsigned long rememberedFontLanguageChecks()
{
    return t_memory.remembered();
}

FcLangResult checkFontLanguage(const FcLangSet *languages, const FcChar8 *language)
{
    const FontconfigLibrary &fc = fontconfigLibrary();
    if (!canRemember(fc))
        return fc.langSetHasLang ? fc.langSetHasLang(languages, language) : FcLangDifferentLang;
    if (!languages || !language)
        return fc.langSetHasLang(languages, language);
    return t_memory.check(fc, fc.langSetHasLang, languages, language);
}

} // namespace lettrino

// Takes the place of fontconfig's own for the whole process, Qt's calls included (the
// program exports it: see the CMake file); before start-up turns the memory on, every call
// goes to fontconfig.
extern "C" FcLangResult FcLangSetHasLang(const FcLangSet *languages, const FcChar8 *language)
{
    if (lettrino::g_enabled)
        return lettrino::checkFontLanguage(languages, language);
    if (const auto own = lettrino::fontconfigLibrary().langSetHasLang)
        return own(languages, language);
    return FcLangDifferentLang;
}
