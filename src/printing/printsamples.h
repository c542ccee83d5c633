#pragma once

namespace lettrino {

class Module1;
class PrintingWindow;
class PrintMessageDisplay;

// One print run: a sample sheet block for every selected font of the window's list, in
// list order, with a page header on every page and page breaks between blocks. Leaves
// the window disabled and the pointer busy when it fails; PrintSampleCommand recovers.
void PrintSamples(Module1 &module, PrintingWindow &window);

// The print command. Warns "请选择字体!" when no font is selected; otherwise prints and
// refreshes the window's font display. A failure of the run is shown as an error, the
// document is abandoned and the window is enabled again.
void PrintSampleCommand(Module1 &module, PrintingWindow &window, PrintMessageDisplay &messages);

} // namespace lettrino
