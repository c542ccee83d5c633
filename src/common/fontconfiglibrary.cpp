/*
 * Fills one table of fontconfig function pointers by looking each name up in the copy of the
 * library already loaded in the process. The first call to fontconfigLibrary() makes the table,
 * and later calls return the same one, so a first call made before fontconfig is loaded leaves it
 * empty for the rest of the run. Callers test complete() or listsInPlace() before they call
 * through the pointers, since a function that was not found stays null.
 */
#include "fontconfiglibrary.h"

#include "commonlog.h"

#include <dlfcn.h>

#include <type_traits>

namespace lettrino {

// A pointer newly used by code that relies on this check has to be added here too, or a library
// without that function leads to a call through null.
bool FontconfigLibrary::complete() const
{
    return patternCreate && patternDestroy && patternReference && patternAddString &&
        patternAddInteger && patternAddWeak && patternAddLangSet && patternGetString &&
        patternGet && patternRemove && langSetCreate && langSetAdd && langSetDestroy &&
        configSubstitute && defaultSubstitute && nameUnparse && fontMatch && fontSetMatch &&
        fontSort && fontList && fontSetCreate && fontSetAdd && fontSetSort && fontSetDestroy &&
        objectSetBuild && objectSetDestroy && configGetFonts && configCreate &&
        configReference && configSetCurrent && configDestroy;
}

// Kept apart from complete() so that a library lacking only these functions still serves the
// lookups that need the basic set.
bool FontconfigLibrary::listsInPlace() const
{
    return complete() && patternObjectCount && patternAdd && charSetCount && langSetHash
        && rangeGetDouble && strDowncase && strFree && getDefaultLangs && strListCreate
        && strListNext && strListDone && strSetDestroy && initBringUptoDate && getVersion && patternIterStart && patternIterNext
        && patternIterIsValid && patternIterGetObject && patternIterGetValue;
}

const FontconfigLibrary &fontconfigLibrary()
{
    // Initialisation of a local static runs once even when several threads arrive together, so the
    // table is read afterwards without a lock.
    static const FontconfigLibrary library = [] {
        FontconfigLibrary fc;
        // RTLD_NOLOAD yields a handle only if the library is already in the process, so a second
        // copy with its own configuration never comes in. The handle is kept open, which keeps the
        // library mapped while the pointers are in use.
        void *handle = dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_NOLOAD);
        if (!handle) {
            qCDebug(lcCommon) << "fontconfig is not loaded: fonts are asked of Qt alone";
            return fc;
        }
        // The cast takes its type from the member, so the compiler cannot notice a name that
        // belongs to another function. A name that dlsym does not find gives null.
        const auto take = [handle](auto &function, const char *name) {
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
                dlsym(handle, name));
        };
        take(fc.patternCreate, "FcPatternCreate");
        take(fc.patternDestroy, "FcPatternDestroy");
        take(fc.patternReference, "FcPatternReference");
        take(fc.patternAddString, "FcPatternAddString");
        take(fc.patternAddInteger, "FcPatternAddInteger");
        take(fc.patternAddWeak, "FcPatternAddWeak");
        take(fc.patternAddLangSet, "FcPatternAddLangSet");
        take(fc.patternGetString, "FcPatternGetString");
        take(fc.patternGet, "FcPatternGet");
        take(fc.patternRemove, "FcPatternRemove");
        take(fc.langSetCreate, "FcLangSetCreate");
        take(fc.langSetAdd, "FcLangSetAdd");
        take(fc.langSetDestroy, "FcLangSetDestroy");
        take(fc.configSubstitute, "FcConfigSubstitute");
        take(fc.defaultSubstitute, "FcDefaultSubstitute");
        take(fc.nameUnparse, "FcNameUnparse");
        // Looked up through the handle, this is the library's function and not the program's
        // exported FcFontMatch, which would otherwise pass calls on to itself without end.
        take(fc.fontMatch, "FcFontMatch");
        take(fc.fontSetMatch, "FcFontSetMatch");
        take(fc.fontSort, "FcFontSort");
        take(fc.fontList, "FcFontList");
        take(fc.fontSetCreate, "FcFontSetCreate");
        take(fc.fontSetAdd, "FcFontSetAdd");
        take(fc.fontSetSort, "FcFontSetSort");
        take(fc.fontSetDestroy, "FcFontSetDestroy");
        take(fc.objectSetBuild, "FcObjectSetBuild");
        take(fc.objectSetDestroy, "FcObjectSetDestroy");
        take(fc.configGetFonts, "FcConfigGetFonts");
        take(fc.configCreate, "FcConfigCreate");
        take(fc.configReference, "FcConfigReference");
        take(fc.configSetCurrent, "FcConfigSetCurrent");
        take(fc.configDestroy, "FcConfigDestroy");
        take(fc.patternObjectCount, "FcPatternObjectCount");
        take(fc.patternAdd, "FcPatternAdd");
        take(fc.charSetCount, "FcCharSetCount");
        take(fc.langSetHash, "FcLangSetHash");
        take(fc.rangeGetDouble, "FcRangeGetDouble");
        take(fc.strDowncase, "FcStrDowncase");
        take(fc.strFree, "FcStrFree");
        take(fc.getDefaultLangs, "FcGetDefaultLangs");
        take(fc.strListCreate, "FcStrListCreate");
        take(fc.strListNext, "FcStrListNext");
        take(fc.strListDone, "FcStrListDone");
        take(fc.strSetDestroy, "FcStrSetDestroy");
        take(fc.initBringUptoDate, "FcInitBringUptoDate");
        take(fc.getVersion, "FcGetVersion");
        take(fc.patternIterStart, "FcPatternIterStart");
        take(fc.patternIterNext, "FcPatternIterNext");
        take(fc.patternIterIsValid, "FcPatternIterIsValid");
        take(fc.patternIterGetObject, "FcPatternIterGetObject");
        take(fc.patternIterGetValue, "FcPatternIterGetValue");
        // Neither complete() nor listsInPlace() covers these last three, so their user has to test
        // them itself.
        take(fc.langSetCopy, "FcLangSetCopy");
        take(fc.langSetEqual, "FcLangSetEqual");
        take(fc.langSetHasLang, "FcLangSetHasLang");
        if (!fc.complete())
            qCDebug(lcCommon) << "fontconfig lacks functions the program uses: fonts are asked of Qt alone";
        // An incomplete table still carries what was found: the program's FcFontMatch needs
        // fontMatch alone to hand a call on.
        return fc;
    }();
    return library;
}

} // namespace lettrino
