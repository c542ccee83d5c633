#pragma once

#include <string>

namespace lettrino {

// Starts a program and returns without waiting for it.
class ProgramStart
{
public:
    virtual ~ProgramStart() = default;

    // Runs the file that path names, exactly that file: nothing in the path is read as
    // arguments or commands. Throws Failure when it cannot be started.
    virtual void start(const std::string &path) = 0;
};

} // namespace lettrino
