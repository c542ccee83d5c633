/*
 * Shows each text in a message box over m_parent and returns to the caller only when the user has
 * closed it.
 */
#include "qtprintmessagedisplay.h"

#include "common/version.h"

#include <QMessageBox>

namespace lettrino {

void QtPrintMessageDisplay::showWarning(const QString &text)
{
    QMessageBox::warning(m_parent, QString::fromUtf8(kProgramTitle), text);
}

void QtPrintMessageDisplay::showError(const QString &text)
{
    QMessageBox::critical(m_parent, QString::fromUtf8(kProgramTitle), text);
}

} // namespace lettrino
