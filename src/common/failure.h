#pragma once

#include <stdexcept>
#include <string>

namespace lettrino {

// A failing step of the program: a refused setting, a device that does not answer,
// an arithmetic overflow. The text is shown to the user, so it is in Chinese.
class Failure : public std::runtime_error
{
public:
    explicit Failure(const std::string &what) : std::runtime_error(what) { }
};

// Whole-number arithmetic that left the signed 32-bit range, or a floating value that
// cannot be converted to a whole number.
class OverflowFailure : public Failure
{
public:
    OverflowFailure() : Failure("溢出") { }
};

} // namespace lettrino
