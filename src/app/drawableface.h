#pragma once

#include <QString>

namespace lettrino {

// Whether the platform's font engine can open the face to draw it. On Windows, Qt 6.4's
// GDI font engine reads a face's outline metrics without checking that GDI has any: for a
// face with a character map but no outlines (colour emoji fonts of bitmaps only, CBDT or
// sbix) it reads past an empty buffer and the program crashes, at random, when the face is
// first used (QWindowsFontEngine::getCMap); the DirectWrite engine falls back to it for
// such faces. Elsewhere every face the font database lists can be drawn.
bool isDrawableFace(const QString &family);

} // namespace lettrino
