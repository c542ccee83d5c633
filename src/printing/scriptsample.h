#pragma once

#include "printing/printerdevice.h"

#include <QList>
#include <QString>

namespace lettrino {

// The Chinese sentence a font that has all its characters prints below its ASCII lines.
QString chineseSample();

// What a font with this character map prints below its ASCII lines: the Chinese sentence
// when the font has every character of it; otherwise the characters it has of the Unicode
// block beyond Basic Latin where it has the most (the earlier block on a tie), in code
// point order, at most maxCharacters of them. Controls, format characters, spaces and
// unassigned code points count for no block and are not printed. Empty for a font with
// nothing beyond Basic Latin.
QString scriptSample(const QList<CodePointRange> &characterMap, int maxCharacters);

} // namespace lettrino
