// The program's own start-up (as in src/app/main.cpp) to its first painted frame.
#include "firstframe.h"

#include "app/application.h"
#include "app/fontcatalog.h"
#include "app/mainwindow.h"
#include "app/untrappederror.h"

#include <memory>

int main(int argc, char *argv[])
{
    using lettrino::bench::traceStep;
    traceStep("main");
    QApplication app(argc, argv);
    traceStep("QApplication");
    lettrino::setUpApplication(app);
    traceStep("setUpApplication");

    // The window's own catalog, made first as the window makes it, to be a step of its own.
    auto fonts = std::make_unique<lettrino::SystemFontCatalog>();
    traceStep("font catalog");
    lettrino::fmMain window(std::move(fonts));
    lettrino::bench::FirstFrame frame(&window);
    traceStep("window made");
    lettrino::runEvent(&window, [&window] { window.Form_Load(); });
    traceStep("Form_Load");
    window.showMaximized();
    traceStep("shown");
    return app.exec();
}
