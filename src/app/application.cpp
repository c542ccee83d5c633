#include "application.h"

#include "common/filefontmatch.h"
#include "common/fontlanguagememo.h"
#include "common/fontlistinplace.h"
#include "common/version.h"
#include "data/applicationid.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace lettrino {

void setUpApplication(QApplication &app)
{
    // Before the first window lists the fonts and opens a font engine.
    listQtsFontsInPlace();
    rememberFontLanguageChecks();
    matchNamedFontFilesDirectly();
    QApplication::setApplicationName(QString::fromUtf8(kProgramTitle));
    QApplication::setApplicationDisplayName(QString::fromUtf8(kProgramTitle));
    QApplication::setApplicationVersion(QString::fromUtf8(kVersion));
    // Lets desktops match the window to its desktop entry (Wayland has no window class).
    QGuiApplication::setDesktopFileName(QString::fromLatin1(kApplicationId));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/lettrino-16.png")));

    auto *translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
}

} // namespace lettrino
