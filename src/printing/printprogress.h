#pragma once

namespace lettrino {

// How far a print run has come, shown to the user, and the user's wish to stop it. The
// run reports at the points where it processes pending window events, and stops at the
// first of them after a cancel.
class PrintProgress
{
public:
    virtual ~PrintProgress() = default;

    // A run over this many selected fonts begins.
    virtual void started(int fonts) = 0;
    // The run is at its font-th selected font (from 1) with this many pages begun.
    virtual void progressed(int font, int pages) = 0;
    virtual bool cancelRequested() const = 0;
    // The run has ended, finished or not.
    virtual void finished() noexcept = 0;
};

// Thrown out of a print run that the user cancelled.
struct PrintCancelled
{ };

} // namespace lettrino
