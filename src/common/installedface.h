#pragma once

#include <QFont>
#include <QString>

namespace lettrino {

// The face a designed face name stands for on this machine: the name itself when it is
// installed, otherwise the face the font system puts in its place. Asking Qt for an
// uninstalled face in another weight or style costs a search through every installed
// family each time, which makes start-up grow with the square of the number of fonts;
// resolving the name once keeps that linear. Results are kept for the run.
QString installedFace(const QString &face);

// A font of the installed face for face at the given size.
QFont designedFont(const QString &face, int pointSize);

} // namespace lettrino
