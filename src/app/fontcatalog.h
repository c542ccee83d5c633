#pragma once

#include <QString>
#include <QStringList>

namespace lettrino {

// The fonts installed for the screen, by 0-based index. A read that cannot be done
// throws lettrino::Failure.
class FontCatalog
{
public:
    virtual ~FontCatalog() = default;
    virtual int count() = 0;
    virtual QString name(int index) = 0;
};

// The font families of Qt's font database that its font engine can draw
// (isDrawableFace), read once when the catalog is made.
class SystemFontCatalog : public FontCatalog
{
public:
    SystemFontCatalog();
    int count() override;
    QString name(int index) override;

private:
    QStringList m_families;
};

} // namespace lettrino
