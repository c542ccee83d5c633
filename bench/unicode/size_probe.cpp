// A small program for measuring what the Unicode tables add: built twice, with and
// without using them, and otherwise the same.
#include <QString>

#ifdef LETTRINO_PROBE_USES_TABLES
#include "charmap/unicode/gotocharacter.h"
#include "charmap/unicode/unicodedata.h"
#endif

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    const QString input = QString::fromLocal8Bit(argc > 1 ? argv[1] : "4E00");
#ifdef LETTRINO_PROBE_USES_TABLES
    using namespace lettrino::unicode;
    const GoToResult result = parseGoTo(input);
    const QString text = characterName(result.codePoint) + QLatin1Char(' ')
        + blockName(result.codePoint) + QLatin1Char(' ')
        + categoryCode(generalCategory(result.codePoint))
        + QString::number(result.matches.total);
#else
    const QString text = QString::number(input.toUInt(nullptr, 16), 16);
#endif
    std::puts(qPrintable(text));
    return EXIT_SUCCESS;
}
