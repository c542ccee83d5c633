#pragma once

#include <exception>

class QWidget;

namespace lettrino {

// A failure that no procedure handles reaches the top of its event here: the user is
// told what failed and the program goes on.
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
