#pragma once

// The fontconfig functions of the library Qt's font system has loaded already, taken from
// the running process, so that the font lookups that work beside Qt's use the very library
// and configuration Qt uses. Taken from the library itself, they are fontconfig's own also
// where the program stands in for one (FcFontMatch, FcFontList, FcLangSetHasLang). Linux
// only.

#include <fontconfig/fontconfig.h>

namespace lettrino {

struct FontconfigLibrary
{
    decltype(&FcPatternCreate) patternCreate = nullptr;
    decltype(&FcPatternDestroy) patternDestroy = nullptr;
    decltype(&FcPatternReference) patternReference = nullptr;
    decltype(&FcPatternAddString) patternAddString = nullptr;
    decltype(&FcPatternAddInteger) patternAddInteger = nullptr;
    decltype(&FcPatternAddWeak) patternAddWeak = nullptr;
    decltype(&FcPatternAddLangSet) patternAddLangSet = nullptr;
    decltype(&FcPatternGetString) patternGetString = nullptr;
    decltype(&FcPatternGet) patternGet = nullptr;
    decltype(&FcPatternRemove) patternRemove = nullptr;
    decltype(&FcLangSetCreate) langSetCreate = nullptr;
    decltype(&FcLangSetAdd) langSetAdd = nullptr;
    decltype(&FcLangSetDestroy) langSetDestroy = nullptr;
    decltype(&FcConfigSubstitute) configSubstitute = nullptr;
    decltype(&FcDefaultSubstitute) defaultSubstitute = nullptr;
    decltype(&FcNameUnparse) nameUnparse = nullptr;
    decltype(&FcFontMatch) fontMatch = nullptr;
    decltype(&FcFontSetMatch) fontSetMatch = nullptr;
    decltype(&FcFontSort) fontSort = nullptr;
    decltype(&FcFontList) fontList = nullptr;
    decltype(&FcFontSetCreate) fontSetCreate = nullptr;
    decltype(&FcFontSetAdd) fontSetAdd = nullptr;
    decltype(&FcFontSetSort) fontSetSort = nullptr;
    decltype(&FcFontSetDestroy) fontSetDestroy = nullptr;
    decltype(&FcObjectSetBuild) objectSetBuild = nullptr;
    decltype(&FcObjectSetDestroy) objectSetDestroy = nullptr;
    decltype(&FcConfigGetFonts) configGetFonts = nullptr;
    decltype(&FcConfigCreate) configCreate = nullptr;
    decltype(&FcConfigReference) configReference = nullptr;
    decltype(&FcConfigSetCurrent) configSetCurrent = nullptr;
    decltype(&FcConfigDestroy) configDestroy = nullptr;

    // For the listing of fonts in place (fontlistinplace.cpp) alone, and not asked for by
    // complete(): the program's other lookups do without them.
    decltype(&FcPatternObjectCount) patternObjectCount = nullptr;
    decltype(&FcPatternAdd) patternAdd = nullptr;
    decltype(&FcCharSetCount) charSetCount = nullptr;
    decltype(&FcLangSetHash) langSetHash = nullptr;
    decltype(&FcRangeGetDouble) rangeGetDouble = nullptr;
    decltype(&FcStrDowncase) strDowncase = nullptr;
    decltype(&FcStrFree) strFree = nullptr;
    decltype(&FcGetDefaultLangs) getDefaultLangs = nullptr;
    decltype(&FcStrListCreate) strListCreate = nullptr;
    decltype(&FcStrListNext) strListNext = nullptr;
    decltype(&FcStrListDone) strListDone = nullptr;
    decltype(&FcStrSetDestroy) strSetDestroy = nullptr;
    decltype(&FcInitBringUptoDate) initBringUptoDate = nullptr;
    decltype(&FcGetVersion) getVersion = nullptr;
    decltype(&FcPatternIterStart) patternIterStart = nullptr;
    decltype(&FcPatternIterNext) patternIterNext = nullptr;
    decltype(&FcPatternIterIsValid) patternIterIsValid = nullptr;
    decltype(&FcPatternIterGetObject) patternIterGetObject = nullptr;
    decltype(&FcPatternIterGetValue) patternIterGetValue = nullptr;
    // For the remembered language checks (fontlanguagememo.cpp) alone.
    decltype(&FcLangSetCopy) langSetCopy = nullptr;
    decltype(&FcLangSetEqual) langSetEqual = nullptr;
    decltype(&FcLangSetHasLang) langSetHasLang = nullptr;

    // Every function was found: fontconfig is loaded and recent enough.
    bool complete() const;
    // complete(), and the functions for listing fonts in place were found too.
    bool listsInPlace() const;
};

// Read once; all null where Qt has not loaded fontconfig.
const FontconfigLibrary &fontconfigLibrary();

} // namespace lettrino
