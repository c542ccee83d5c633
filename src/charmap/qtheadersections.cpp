#include "headersections.h"

namespace lettrino {

// Qt's styles here draw a section in a few fills; there is nothing to save.
void drawHeaderSectionsOnce(QHeaderView *)
{
}

} // namespace lettrino
