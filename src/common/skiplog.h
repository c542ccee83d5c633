#pragma once

#include <QLoggingCategory>

#include <exception>

namespace lettrino {

// Tells a developer of a failure that the program skips on purpose: one debug message in
// the subsystem's category, "<step> skipped: <failure>". The program's categories are off
// by default; QT_LOGGING_RULES="lettrino.*.debug=true" turns them on.
void logSkipped(const QLoggingCategory &category, const char *step, const std::exception &error);

// The report for guarded(): logs the failure of the step in the category.
inline auto skipped(QMessageLogger::CategoryFunction category, const char *step)
{
    return [category, step](const std::exception &error) { logSkipped(category(), step, error); };
}

} // namespace lettrino
