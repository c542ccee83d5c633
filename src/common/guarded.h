#pragma once

#include <exception>

namespace lettrino {

// Runs one step of a procedure whose every step is guarded on its own: a step that
// fails is skipped silently and the caller goes on with the next one.
template<typename Step> void guarded(Step &&step)
{
    try {
        step();
    } catch (const std::exception &) { }
}

} // namespace lettrino
