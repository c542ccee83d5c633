#pragma once

namespace lettrino {

class Module1;
class PrintingWindow;
class PrintMessageDisplay;
class PrintProgress;

// One print run: a sample sheet block for every selected font of the window's list, in
// list order, with a page header on every page and page breaks between blocks. Leaves
// the window disabled and the pointer busy when it fails; PrintSampleCommand recovers.
// Each font's block is its name, up to five lines of the printable ASCII characters and
// up to two lines of the font's own script (see scriptSample). The progress, when given,
// is shown the run's course, and a cancel there ends the run with PrintCancelled.
void PrintSamples(Module1 &module, PrintingWindow &window, PrintProgress *progress = nullptr);

// The print command. Warns "请选择字体!" when no font is selected; otherwise prints and
// refreshes the window's font display. A failure of the run is shown as an error, the
// document is abandoned and the window is enabled again; so it is after a cancel, which
// shows nothing.
void PrintSampleCommand(Module1 &module, PrintingWindow &window, PrintMessageDisplay &messages,
                        PrintProgress *progress = nullptr);

} // namespace lettrino
