#pragma once

#include <exception>

class QWidget;

namespace lettrino {

// Runs an event handler. A failure that nothing on its way handled ends up here: the
// user is told what failed and the program goes on.
void reportUntrappedError(QWidget *parent, const std::exception &error);

template<typename F> void runEvent(QWidget *parent, F &&handler)
{
    try {
        handler();
    } catch (const std::exception &error) {
        reportUntrappedError(parent, error);
    }
}

} // namespace lettrino
