#pragma once

namespace lettrino {

// The screen's mouse pointer as a state: hourglass or default. Setting the same state
// twice changes nothing, so nested operations that each set and reset it cannot leave
// an hourglass behind.
class BusyPointer
{
public:
    static void setBusy(bool busy);
    static bool isBusy();

    static void setHourglass() { setBusy(true); }
    static void setDefault() { setBusy(false); }
};

// Sets the hourglass for a scope and puts the default pointer back however it is left.
class BusyScope
{
public:
    BusyScope() { BusyPointer::setHourglass(); }
    ~BusyScope() { BusyPointer::setDefault(); }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;
};

} // namespace lettrino
