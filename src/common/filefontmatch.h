#pragma once

// Fontconfig's best match for a pattern that names a font file, found among the fonts of
// that file alone. Windows, whose font system Qt asks nothing of the kind, has the switch
// and the count alone.
//
// Qt 6.4 (QFontconfigDatabase::setupFontEngine) asks fontconfig for a full match of every
// font engine it opens, only to read the screen rendering settings (hinting, antialiasing,
// subpixel order, LCD filter) of the file it has already chosen, and fontconfig scores
// every installed font for it: 17 ms an engine with 30,000 families, three engines a font
// switch. The pattern names the file, and a font of the very file scores better than any
// other, whatever else the pattern asks (the file is fontconfig's first criterion), so the
// fonts of that file, kept in the order fontconfig keeps them, give fontconfig's own answer.
// The program's FcFontMatch (filefontmatch.cpp) answers such patterns this way once
// start-up turns it on, and hands every other pattern to fontconfig. Can go when Qt reads
// those settings without a match over all fonts.

#ifndef _WIN32
#include <fontconfig/fontconfig.h>
#endif

namespace lettrino {

// From now on, the process's fontconfig matches that name one installed file are answered
// from that file's fonts. Does nothing where fontconfig cannot be asked.
void matchNamedFontFilesDirectly();

// How many of the process's FcFontMatch calls were answered from the named file's fonts.
unsigned long namedFontFileMatches();

#ifndef _WIN32

// The match fontconfig makes for pattern in config (null: the current one), when pattern
// names exactly one font file that config has installed. Otherwise answered is false, the
// result is null, and the caller asks fontconfig.
FcPattern *matchNamedFontFile(FcConfig *config, FcPattern *pattern, FcResult *result,
                              bool *answered);
#endif

} // namespace lettrino
