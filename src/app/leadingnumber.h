#pragma once

#include <QString>

namespace lettrino {

// The number at the start of a text, as a size box reads it: blanks, tabs and line
// feeds anywhere are skipped; an optional sign, digits, one period as the decimal point
// (whatever the locale) and an optional exponent are read, or the radix prefixes &H
// (hexadecimal) and &O (octal); reading stops at the first character that cannot
// continue the number. A text that does not begin with a number gives 0.
// A number too large for a double throws lettrino::OverflowFailure.
double leadingNumericValue(const QString &text);

} // namespace lettrino
