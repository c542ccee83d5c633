// The yardstick: a bare Qt window that lists the font families, to its first painted frame.
#include "firstframe.h"

#include <QFontDatabase>
#include <QListWidget>

int main(int argc, char *argv[])
{
    using lettrino::bench::traceStep;
    traceStep("main");
    QApplication app(argc, argv);
    traceStep("QApplication");
    QListWidget window;
    lettrino::bench::FirstFrame frame(&window);
    window.addItems(QFontDatabase::families());
    traceStep("families listed");
    window.showMaximized();
    traceStep("shown");
    return app.exec();
}
