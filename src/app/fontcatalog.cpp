/*
 * Serves font names from a list read once at construction, so count and indexes stay consistent if
 * fonts are installed later.
 */
#include "fontcatalog.h"

#include "common/failure.h"

#include <QFontDatabase>

namespace lettrino {

SystemFontCatalog::SystemFontCatalog() : m_families(QFontDatabase::families()) { }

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
