// A small program for measuring what the Unicode tables add: built three times, without
// them, with the names alone and with every table, and otherwise the same.
#include <QString>

#if defined(LETTRINO_PROBE_USES_TABLES) || defined(LETTRINO_PROBE_USES_NAMES)
#include "charmap/unicode/characternotes.h"
#include "charmap/unicode/gotocharacter.h"
#include "charmap/unicode/hanzi.h"
#include "charmap/unicode/namesearch.h"
#include "charmap/unicode/unicodedata.h"
#endif

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    // The text comes from the command line, so the compiler cannot work out the lookups in advance
    // and drop them. With no argument it is 4E00.
    const QString input = QString::fromLocal8Bit(argc > 1 ? argv[1] : "4E00");
#ifdef LETTRINO_PROBE_USES_TABLES
    using namespace lettrino::unicode;
    const GoToResult result = parseGoTo(input);
    const std::optional<Hanzi> h = hanzi(result.codePoint);
    // Each lookup feeds the text that is printed, so the optimizer has to keep the calls and the
    // tables behind them. An empty h adds an empty definition.
    const QString text = characterName(result.codePoint) + QLatin1Char(' ')
        + blockName(result.codePoint) + QLatin1Char(' ')
        + categoryCode(generalCategory(result.codePoint))
        + QString::number(result.matches.total) + (h ? h->definition : QString())
        + hexBytes(gb18030Bytes(result.codePoint)) + unicodeAge(result.codePoint)
        + characterNotes(result.codePoint).aliases.join(QLatin1Char(' '));
#elif defined(LETTRINO_PROBE_USES_NAMES)
    using namespace lettrino::unicode;
    // toUInt gives 0 for text that is not hexadecimal, so the lookups then describe code point 0,
    // while searchNames still gets the text as typed.
    const char32_t cp = input.toUInt(nullptr, 16);
    const QString text = characterName(cp) + QLatin1Char(' ') + blockName(cp) + QLatin1Char(' ')
        + categoryCode(generalCategory(cp)) + QString::number(searchNames(input).total);
#else
    // The same parsing and printing without a lookup: 4E00 comes out as 4e00.
    const QString text = QString::number(input.toUInt(nullptr, 16), 16);
#endif
    std::puts(qPrintable(text));
    return EXIT_SUCCESS;
}
