#include "installedface.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>

namespace lettrino {

QString installedFace(const QString &face)
{
    static QHash<QString, QString> resolved;
    const auto known = resolved.constFind(face);
    if (known != resolved.constEnd())
        return *known;
    QString result = face;
    if (!QFontDatabase::hasFamily(face)) {
        // The regular face is found cheaply; only other styles of a missing face are slow.
        const QString used = QFontInfo(QFont(face)).family();
        if (!used.isEmpty())
            result = used;
    }
    resolved.insert(face, result);
    return result;
}

QFont designedFont(const QString &face, int pointSize)
{
    QFont font(installedFace(face));
    font.setPointSize(pointSize);
    return font;
}

} // namespace lettrino
