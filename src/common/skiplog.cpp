/*
 * Streams the exception's text into the given category without Qt's automatic spaces.
 */
#include "skiplog.h"

namespace lettrino {

void logSkipped(const QLoggingCategory &category, const char *step, const std::exception &error)
{
    qCDebug(category).nospace() << step << " skipped: " << error.what();
}

} // namespace lettrino
