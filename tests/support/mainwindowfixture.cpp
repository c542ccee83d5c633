/*
 * Makes three font set-up calls before building the main window, then loads and shows it and
 * passes ownership to the caller.
 */
#include "mainwindowfixture.h"

#include "common/filefontmatch.h"
#include "common/fontlanguagememo.h"
#include "common/fontlistinplace.h"

#include <QTest>

namespace lettrino::test {

std::unique_ptr<fmMain> startMainWindow(std::unique_ptr<FontCatalog> fonts, WindowShow show)
{
    // Fonts are listed and font engines open as in the program.
    listQtsFontsInPlace();
    rememberFontLanguageChecks();
    matchNamedFontFilesDirectly();
    auto window = std::make_unique<fmMain>(std::move(fonts));
    window->Form_Load();
    if (show == WindowShow::Maximized)
        window->showMaximized();
    else
        window->showNormal();
    // Waits up to Qt's default of five seconds; on timeout the local pointer destroys the window.
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

} // namespace lettrino::test
