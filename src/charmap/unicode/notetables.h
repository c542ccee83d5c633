#pragma once

// The arrays that make_note_tables.py generates from NameAliases.txt, NamesList.txt and
// DerivedAge.txt. Used only inside lettrino_unicode; the rest of the program goes
// through characternotes.h.

#include <cstddef>
#include <cstdint>

namespace lettrino::unicode::notes {

enum NoteKind : std::uint8_t {
    Alias = 0,      // a formal alias of NameAliases.txt ("ZWJ", "LINE FEED")
    AlsoKnownAs = 1 // an "=" line of NamesList.txt ("lambda")
};

// In code point order, then kind; text is kNoteText[textStart, textEnd).
struct Note {
    std::uint32_t codePoint;
    std::uint8_t kind;
    std::uint32_t textStart;
    std::uint32_t textEnd;
};

// An "x" line: codePoint refers to target.
struct SeeAlso {
    std::uint32_t codePoint;
    std::uint32_t target;
};

struct AgeRun {
    std::uint32_t first;
    std::uint32_t last;
    std::uint32_t version; // into kVersions
};

extern const std::size_t kNoteCount;
extern const Note kNotes[];
extern const char kNoteText[];
extern const std::size_t kSeeAlsoCount;
extern const SeeAlso kSeeAlso[];
extern const std::size_t kVersionCount;
extern const char *const kVersions[];
extern const std::size_t kAgeRunCount;
extern const AgeRun kAgeRuns[]; // in code point order

} // namespace lettrino::unicode::notes
