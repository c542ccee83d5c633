#pragma once

#include <QString>

namespace lettrino::test {

// A stand-in for the desktop's system information program: an executable script at
// directory/name that creates "started" beside itself, then waits (up to 20 seconds) for
// "release" to appear there and creates "done"; it ends early when its directory is
// removed. So a test sees that it ran, and that whoever started it did not wait for it.
QString writeFakeSysInfo(const QString &directory, const QString &name);

} // namespace lettrino::test
