#pragma once

#include <QLoggingCategory>

namespace lettrino {

// "lettrino.app": the main window's messages, such as the steps of GetFonts that fail.
Q_DECLARE_LOGGING_CATEGORY(lcApp)

} // namespace lettrino
