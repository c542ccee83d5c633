#pragma once

#include <QLoggingCategory>

namespace lettrino {

// What the About dialog's launcher gives up on without a word to the user beyond its one
// message: a value it cannot read, a program it cannot find or start. Silent unless
// QT_LOGGING_RULES turns on lettrino.about.debug.
Q_DECLARE_LOGGING_CATEGORY(lcAbout)

} // namespace lettrino
