#pragma once

#include "about/programstart.h"

namespace lettrino {

// Starts a program as an exec of the file the path names: no shell, no search along PATH,
// no arguments. The program is left to run in a session of its own.
class PosixProgramStart : public ProgramStart
{
public:
    void start(const std::string &path) override;
};

} // namespace lettrino
