#pragma once

#include <QChar>
#include <QFont>
#include <QString>
#include <QStringList>

namespace lettrino {

// Text in a face that lacks some of its characters takes them from other faces, which Qt
// asks the font system for once per face, style and script. With fontconfig, Qt 6.4 checks
// each face of fontconfig's order against every installed family, which grows with the
// square of the number of fonts: 1.4 s a new face with 10,000 families. This gives Qt,
// before it asks, the same faces found in linear time, for the scripts of text and for
// Han and common text (Latin and punctuation). It does nothing where fontconfig cannot be asked or
// Qt's private font database is not at hand (Windows, whose fallback faces are a short
// list): Qt then finds them itself.
//
// Below fromFamilies installed families Qt's own search is the quicker one, and the faces
// (the same ones) are left to it: providing them made start-up 6.6 M instructions longer
// with 250 families and 15.5 M shorter with 1,000.
void provideFallbackFaces(const QFont &font, const QString &text, int fromFamilies = 500);

// Whether provideFallbackFaces() gives Qt anything on this system.
bool canProvideFallbackFaces();

// The faces Qt falls back to for font's face and style in script, in Qt's order, the way
// provideFallbackFaces() finds them (at most the 255 that Qt uses); empty where it finds
// none.
QStringList fallbackFaces(const QFont &font, QChar::Script script);

// The faces Qt holds for font's face and style in script, provided or found by Qt itself;
// empty when Qt holds none.
QStringList heldFallbackFaces(const QFont &font, QChar::Script script);

} // namespace lettrino
