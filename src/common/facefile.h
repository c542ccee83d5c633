#pragma once

#include <QString>

class QFont;

namespace lettrino {

// Whether a face can still be drawn from what the font system opened for it.
//
// Qt's FreeType engine reads an opened font file in place, mapped into memory, for as
// long as the program runs: a file truncated under it ends the program with SIGBUS at the
// next glyph read, and one overwritten with other bytes makes FreeType follow offsets into
// them. A file replaced by a new one (a package upgrade renames it into place) or removed
// is harmless, as the mapping keeps the old file. So each file of a face is remembered as
// first seen, and one whose content changed in place (same file, another size or
// modification time) is never drawn from again in this run. Where fontconfig does not
// name the files (Windows), only the face that was opened is checked. Text that Qt
// draws from a face it falls back on for characters of another face (the window's own
// Chinese text) is beyond this check.

// Why the face of font cannot be drawn, in Chinese; empty when it can. Asked when a face
// is chosen and before a sheet prints it. Besides the files, the face Qt opens for the
// name must be that face: Qt silently puts another family in place of one whose file is
// gone or damaged.
QString faceProblem(const QFont &font);

// The same for the files alone, without opening anything: cheap enough to ask before
// every drawing in a face that was fine when chosen.
QString faceFileProblem(const QString &family);

// Why family cannot be drawn when Qt draws drawnFamily for it; empty when they are one
// face, and for a name that is no installed face (an alias is drawn in another face by
// its nature).
QString drawnFaceProblem(const QString &family, const QString &drawnFamily);

} // namespace lettrino
