#pragma once

class QHeaderView;

namespace lettrino {

// Lets the header draw each look of its sections once and copy it to the sections that
// look alike. On Windows, Qt 6.4's windowsvista style draws every section through a native
// buffer of its own, about a millisecond a section under Wine: the grid's two headers (32
// sections) took 28 ms to repaint against 3.6 ms for its 256 cells, twice at start-up
// (bench/windows). Elsewhere the style draws as it does. The sections show exactly the
// pixels the style draws; this can go when the style draws a section without that buffer.
void drawHeaderSectionsOnce(QHeaderView *header);

} // namespace lettrino
