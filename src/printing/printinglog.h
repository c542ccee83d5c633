#pragma once

#include <QLoggingCategory>

namespace lettrino {

// "lettrino.printing": printing's messages, such as the page metrics that cannot be read.
Q_DECLARE_LOGGING_CATEGORY(lcPrinting)

} // namespace lettrino
