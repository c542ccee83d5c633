#pragma once

#include <exception>

namespace lettrino {

// Runs one step of a sequence whose every step is guarded on its own: a step that fails is
// skipped and the caller goes on with the next one. The failure goes to report, a callable
// that takes the std::exception and tells a developer of it; this header stays free of Qt,
// so the caller brings the report (skipped() of common/skiplog.h logs it).
template<typename Report, typename Step> void guarded(Report &&report, Step &&step)
{
    try {
        step();
    } catch (const std::exception &error) {
        report(error);
    }
}

} // namespace lettrino
