/*
 * Reports every font family as drawable, without examining its name.
 */
#include "drawableface.h"

namespace lettrino {

bool isDrawableFace(const QString &)
{
    return true;
}

} // namespace lettrino
