#pragma once

#include <QFont>
#include <QString>

class QPaintDevice;

namespace lettrino {

// The face a designed face name stands for on this machine: the name itself when it is
// installed, otherwise the face the font system puts in its place. Asking Qt for a font
// of a face it lacks (an alias such as "Sans Serif" too) costs a search through every
// installed family for each of them, which makes start-up grow with the square of the
// number of fonts; resolving the name once, and naming only installed faces to Qt, keeps
// that linear. Results are kept for the run.
QString installedFace(const QString &face);

// Opens the font engine of font for device, a device that takes text as outlines (a PDF),
// without fontconfig's look-up of screen rendering settings, whose cost grows with the
// number of installed fonts. Text in font on device opened afterwards uses that engine.
void loadOutlineFont(const QFont &font, QPaintDevice *device);

// A font of the installed face for face at the given size.
QFont designedFont(const QString &face, int pointSize);

// The font with its face replaced by the installed face for it, for instance the
// application's default font, whose face is usually such an alias.
QFont installedFont(const QFont &font);

} // namespace lettrino
