/*
 * Filters the listed families by the holders' names, case-folding both sides into a set lookup;
 * order, spelling and duplicates stay as in `listed`.
 */
#include "charmap/fontinfo/fontsource.h"

#include <QSet>

namespace lettrino::fontinfo {

QStringList CharacterFontIndex::listedAmong(const QStringList &listed, const QStringList &holders)
{
    QSet<QString> folded;
    for (const QString &holder : holders)
        folded.insert(holder.toCaseFolded());
    QStringList result;
    for (const QString &family : listed) {
        if (folded.contains(family.toCaseFolded()))
            result << family;
    }
    return result;
}

} // namespace lettrino::fontinfo
