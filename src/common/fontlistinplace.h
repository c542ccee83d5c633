#pragma once

// Qt's list of every installed font, made of the installed fonts' own patterns instead of
// copies of them. Windows, whose font system Qt asks nothing of the kind, has the switch
// and the count alone.
//
// Qt 6.4 (QFontconfigDatabase::populateFontDatabase) fills its font database from
// FcFontList, which copies fifteen values of every font, family names and character sets
// among them, into a new pattern, only for Qt to read each once and free it: a third of
// Qt's font enumeration (7 % of the program's start-up with the usual fonts, 260 M
// instructions with 10,000 families). Qt reads nothing else of those patterns but the
// antialiasing, which a listed pattern never has, so a font's own pattern gives Qt the
// same values wherever fontconfig's copy keeps the font's order of them. The program's
// FcFontList (fontlistinplace.cpp) answers Qt's question so, in fontconfig's order of the
// fonts, and copies as fontconfig does the fonts whose names fontconfig reorders for the
// user's language or that carry an antialiasing value; every other question, and any font
// whose place it cannot tell, goes to fontconfig. Can go when Qt no longer lists this way.

#ifndef _WIN32
#include <fontconfig/fontconfig.h>
#endif

namespace lettrino {

#ifdef _WIN32

inline void listQtsFontsInPlace() {}
inline unsigned long fontListsInPlace()
{
    return 0;
}

#else

// From now on, Qt's listing of every installed font is answered in place. Does nothing
// where fontconfig cannot be asked or is not the version whose listing this follows.
void listQtsFontsInPlace();

// How many of the process's FcFontList calls were answered in place.
unsigned long fontListsInPlace();

// Fontconfig's FcFontList(config, pattern, objects) for Qt's question, as a set of the
// installed fonts' own patterns (and copies where fontconfig's would differ). For any
// other question, or a font set whose listing it cannot repeat, answered is false, the
// result null, and the caller asks fontconfig.
FcFontSet *listFontsInPlace(FcConfig *config, FcPattern *pattern, FcObjectSet *objects,
                            bool *answered);

#endif

} // namespace lettrino
