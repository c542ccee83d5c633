#pragma once

// Qt's check of which writing systems each installed font supports, answered once for
// each distinct set of languages. Windows, whose font system Qt asks nothing of the kind,
// has the switch and the count alone.
//
// Qt 6.4 (populateFromPattern) asks fontconfig, for every installed font, whether its
// languages include each of some thirty languages (FcLangSetHasLang), and fontconfig
// compares the language with its table of languages each time: a quarter of Qt's font
// enumeration with 10,000 families. The answer depends on the set of languages and the
// language alone, and fonts share sets (the machine's 448 fonts have 47), so the program's
// FcLangSetHasLang (fontlanguagememo.cpp) keeps fontconfig's answers for each set it has
// seen, found by fontconfig's own hash and equality of sets. Can go when Qt reads the
// writing systems otherwise.

#ifndef _WIN32
#include <fontconfig/fontconfig.h>
#endif

namespace lettrino {

#ifdef _WIN32

inline void rememberFontLanguageChecks() {}
inline unsigned long rememberedFontLanguageChecks()
{
    return 0;
}

#else

// From now on, the process's language checks are answered from those made before for an
// equal set of languages. Does nothing where fontconfig cannot be asked.
void rememberFontLanguageChecks();

// How many of the calling thread's FcLangSetHasLang calls were answered from memory.
unsigned long rememberedFontLanguageChecks();

// Fontconfig's FcLangSetHasLang(languages, language), from the calling thread's memory
// where an equal set was checked for the language before.
FcLangResult checkFontLanguage(const FcLangSet *languages, const FcChar8 *language);

#endif

} // namespace lettrino
