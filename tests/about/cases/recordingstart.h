#pragma once

#include "about/messagedisplay.h"
#include "about/programstart.h"

#include <string>
#include <vector>

namespace lettrino::test {

// Passes starts on and notes the paths that started.
class RecordingProgramStart : public ProgramStart
{
public:
    explicit RecordingProgramStart(ProgramStart &inner) : m_inner(inner) { }

    void start(const std::string &path) override
    {
        m_inner.start(path);
        started.push_back(path);
    }

    std::vector<std::string> started;

private:
    ProgramStart &m_inner;
};

// Notes the messages instead of showing them.
class RecordingMessages : public MessageDisplay
{
public:
    void showMessage(const std::string &text) override { shown.push_back(text); }

    std::vector<std::string> shown;
};

} // namespace lettrino::test
