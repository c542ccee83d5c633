/*
 * Defines the About dialog's logging category, with messages below info level off by default.
 */
#include "aboutlog.h"

namespace lettrino {

Q_LOGGING_CATEGORY(lcAbout, "lettrino.about", QtInfoMsg)

} // namespace lettrino
