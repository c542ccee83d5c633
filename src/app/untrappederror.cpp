/*
 * Tells the user of a caught exception in a modal box, returning once it is dismissed.
 */
#include "untrappederror.h"

#include "common/busypointer.h"
#include "common/version.h"

#include <QMessageBox>
#include <QString>

namespace lettrino {

void reportUntrappedError(QWidget *parent, const std::exception &error)
{
    // A handler that threw may have skipped its own reset of the hourglass.
    BusyPointer::setDefault();
    QMessageBox::critical(parent, QString::fromUtf8(kProgramTitle),
                          QStringLiteral("运行时错误：%1").arg(QString::fromUtf8(error.what())));
}

} // namespace lettrino
