/*
 * Pushes or pops Qt's override cursor only when the requested state differs, so at most one wait
 * cursor is stacked here.
 */
#include "busypointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace lettrino {

namespace {
bool g_busy = false;
}

void BusyPointer::setBusy(bool busy)
{
    if (busy == g_busy)
        return;
    g_busy = busy;
    if (busy)
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else
        QGuiApplication::restoreOverrideCursor();
}

bool BusyPointer::isBusy()
{
    return g_busy;
}

} // namespace lettrino
