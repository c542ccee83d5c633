#pragma once

#include "about/programstart.h"

namespace lettrino {

// Starts a program with CreateProcess, the path as the application name: the system
// neither searches for it nor splits it into a program and arguments. Batch files are
// refused, since the system would hand them to the command interpreter.
class WindowsProgramStart : public ProgramStart
{
public:
    void start(const std::string &path) override;
};

} // namespace lettrino
