#pragma once

#include <QList>
#include <QPageSize>
#include <QString>

namespace lettrino {

// One printer of the system as the setup dialog offers it.
struct PrinterOffer
{
    QString name;
    QString description;
    QList<QPageSize> pageSizes;
    QPageSize defaultPageSize;
};

} // namespace lettrino
