#pragma once

#include <QLoggingCategory>

namespace lettrino {

// "lettrino.common": the shared helpers' messages, such as font look-ups that fall back.
Q_DECLARE_LOGGING_CATEGORY(lcCommon)

} // namespace lettrino
