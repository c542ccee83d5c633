#include "fontcatalog.h"

#include "drawableface.h"

#include "common/failure.h"

#include <QFontDatabase>

namespace lettrino {

SystemFontCatalog::SystemFontCatalog()
{
    // A face Qt cannot open without crashing is left out: listed, the first click on it
    // could end the program.
    const QStringList families = QFontDatabase::families();
    m_families.reserve(families.size());
    for (const QString &family : families) {
        if (isDrawableFace(family))
            m_families.append(family);
    }
}

int SystemFontCatalog::count()
{
    return static_cast<int>(m_families.size());
}

QString SystemFontCatalog::name(int index)
{
    if (index < 0 || index >= m_families.size())
        throw Failure("字体序号越界");
    return m_families.at(index);
}

} // namespace lettrino
