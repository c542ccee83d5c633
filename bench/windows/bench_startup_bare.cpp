// The yardstick: a bare Qt window that lists the font families, to its first painted frame.
#include "firstframe.h"

#include <QFontDatabase>
#include <QListWidget>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QListWidget window;
    lettrino::bench::FirstFrame frame(&window);
    window.addItems(QFontDatabase::families());
    window.showMaximized();
    return app.exec();
}
