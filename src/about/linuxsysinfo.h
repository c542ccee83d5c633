#pragma once

#include <QString>

namespace lettrino {

// The first of hardinfo2, hardinfo, kinfocenter and lshw-gtk that is an executable file in
// an absolute folder of searchPath (':'-separated, as PATH is), by its absolute path; empty
// when there is none. Empty and relative entries are skipped: they name the current folder
// or one below it, where anyone who can write there could leave a program of such a name.
QString sysInfoProgram(const QString &searchPath);

} // namespace lettrino
