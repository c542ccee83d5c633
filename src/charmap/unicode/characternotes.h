#pragma once

// What Unicode tells about a character besides its name: formal aliases, the names it is
// also known by, the characters it is told apart from, and the version that added it.

#include <QLatin1String>
#include <QList>
#include <QStringList>

namespace lettrino::unicode {

struct CharacterNotes {
    QStringList aliases;     // "ZERO WIDTH JOINER" has "ZWJ"
    QStringList alsoKnownAs; // "lambda" for U+03BB, as NamesList.txt writes them
    QList<char32_t> seeAlso; // its cross references, in the order of NamesList.txt
};

CharacterNotes characterNotes(char32_t codePoint);

// The Unicode version that assigned the code point ("1.1", "15.0"); empty for an
// unassigned one.
QLatin1String unicodeAge(char32_t codePoint);

} // namespace lettrino::unicode
