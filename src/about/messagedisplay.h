#pragma once

#include <string>

namespace lettrino {

// Shows the user one of the program's own messages and returns when it is dismissed.
class MessageDisplay
{
public:
    virtual ~MessageDisplay() = default;

    // text is UTF-8.
    virtual void showMessage(const std::string &text) = 0;
};

} // namespace lettrino
