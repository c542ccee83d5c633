#include "filefontmatch.h"

// Qt's Windows font database opens a face by name through GDI and asks for no match over
// all fonts: nothing to shorten.

namespace lettrino {

void matchNamedFontFilesDirectly() {}

unsigned long namedFontFileMatches()
{
    return 0;
}

} // namespace lettrino
