// The floor of the start-up figures: an empty Qt main window, shown maximised, up to its
// first painted frame. With "families" it first enumerates the fonts the way Qt's font
// database does, the floor for a machine with many fonts.
#include "launchclock.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMainWindow>

#include <cstring>

int main(int argc, char **argv)
{
    const lettrino::bench::LaunchClock clock(argc, argv);
    const bool families = argc > 2 && std::strcmp(argv[2], "families") == 0;

    QApplication app(argc, argv);
    lettrino::bench::LaunchClock::report("app_ms", clock.msSinceLaunch());
    if (families) {
        const QStringList names = QFontDatabase::families();
        lettrino::bench::LaunchClock::report("families", double(names.size()));
    }

    QMainWindow window;
    lettrino::bench::FirstFrameReporter firstPaint(clock);
    window.installEventFilter(&firstPaint);
    window.showMaximized();
    return app.exec();
}
