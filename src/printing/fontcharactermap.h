#pragma once

#include "printing/printerdevice.h"

#include <QList>

class QRawFont;

namespace lettrino {

// The code points the font maps to glyphs other than its missing-glyph form, read from its
// character map table; a face without one (a BDF or PCF bitmap font) is asked code point
// by code point up to the end of plane 1.
QList<CodePointRange> fontCharacterMap(const QRawFont &font);

} // namespace lettrino
