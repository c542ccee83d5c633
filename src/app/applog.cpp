#include "applog.h"

namespace lettrino {

// Debug messages stay off unless QT_LOGGING_RULES turns them on.
Q_LOGGING_CATEGORY(lcApp, "lettrino.app", QtInfoMsg)

} // namespace lettrino
