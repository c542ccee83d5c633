/*
 * Sets up the application before building the main window, loads the window through runEvent, then
 * shows it and runs the event loop.
 */
#include "app/application.h"
#include "app/mainwindow.h"
#include "app/untrappederror.h"
#include "printing/spoolsignals.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    lettrino::setUpApplication(app);
    lettrino::removeSpoolsWhenSignalled();

    lettrino::fmMain window;
    lettrino::runEvent(&window, [&window] { window.Form_Load(); });
    window.showMaximized();
    return app.exec();
}
