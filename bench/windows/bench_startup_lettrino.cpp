// The program's own start-up (as in src/app/main.cpp) to its first painted frame.
#include "firstframe.h"

#include "app/application.h"
#include "app/mainwindow.h"
#include "app/untrappederror.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    lettrino::setUpApplication(app);

    lettrino::fmMain window;
    lettrino::bench::FirstFrame frame(&window);
    lettrino::runEvent(&window, [&window] { window.Form_Load(); });
    window.showMaximized();
    return app.exec();
}
