/*
 * Looks code points up in static tables by binary search, which needs the tables sorted by code
 * point. Notes and cross references may have several entries for one code point, so the first is
 * found and its neighbours are read on; a version belongs to a range.
 */
#include "charmap/unicode/characternotes.h"

#include "charmap/unicode/notetables.h"

#include <algorithm>

namespace lettrino::unicode {

using namespace notes;

CharacterNotes characterNotes(char32_t codePoint)
{
    CharacterNotes result;
    const Note *end = kNotes + kNoteCount;
    const Note *note = std::lower_bound(kNotes, end, codePoint,
        [](const Note &n, char32_t cp) { return n.codePoint < cp; });
    for (; note != end && note->codePoint == codePoint; ++note) {
        const QString text = QString::fromLatin1(kNoteText + note->textStart,
                                                 qsizetype(note->textEnd - note->textStart));
        (note->kind == Alias ? result.aliases : result.alsoKnownAs) << text;
    }
    const SeeAlso *seeEnd = kSeeAlso + kSeeAlsoCount;
    const SeeAlso *see = std::lower_bound(kSeeAlso, seeEnd, codePoint,
        [](const SeeAlso &s, char32_t cp) { return s.codePoint < cp; });
    for (; see != seeEnd && see->codePoint == codePoint; ++see)
        result.seeAlso << char32_t(see->target);
    return result;
}

QLatin1String unicodeAge(char32_t codePoint)
{
    const AgeRun *end = kAgeRuns + kAgeRunCount;
    const AgeRun *run = std::upper_bound(kAgeRuns, end, codePoint,
        [](char32_t cp, const AgeRun &r) { return cp < r.first; });
    // The run before the one found is the last that starts at or below the code point. The first
    // test keeps --run from stepping ahead of the table, and a code point past that run's end lies
    // in a gap.
    if (run == kAgeRuns || codePoint > (--run)->last)
        return QLatin1String();
    return QLatin1String(kVersions[run->version]);
}

} // namespace lettrino::unicode
