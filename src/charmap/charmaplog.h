#pragma once

#include <QLoggingCategory>

namespace lettrino {

// "lettrino.charmap": the character map's messages, such as the steps of SizeRows that fail.
Q_DECLARE_LOGGING_CATEGORY(lcCharmap)

} // namespace lettrino
