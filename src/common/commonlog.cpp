#include "commonlog.h"

namespace lettrino {

// Debug messages stay off unless QT_LOGGING_RULES turns them on.
Q_LOGGING_CATEGORY(lcCommon, "lettrino.common", QtInfoMsg)

} // namespace lettrino
