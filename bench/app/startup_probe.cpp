// The program's own start-up, as its main() runs it, up to the first painted frame of the
// character grid; or, with "getfonts", Qt's font enumeration, the filling of a font list and
// GetFonts, each timed alone.
#include "launchclock.h"

#include "app/application.h"
#include "app/mainwindow.h"
#include "app/fontlistbox.h"
#include "charmap/fontviewwindow.h"

#include <QApplication>
#include <QFontDatabase>

#include <cstring>

namespace {

using lettrino::bench::LaunchClock;
using lettrino::bench::monotonicNs;

double msSince(std::int64_t startNs)
{
    return double(monotonicNs() - startNs) / 1e6;
}

[[noreturn]] void timeGetFonts(QApplication &app)
{
    lettrino::setUpApplication(app);
    std::int64_t start = monotonicNs();
    const QStringList families = QFontDatabase::families();
    LaunchClock::report("families", double(families.size()));
    LaunchClock::report("families_ms", msSince(start));

    // Filling a list alone, without choosing the first font as GetFonts ends with.
    {
        lettrino::FontListBox list;
        start = monotonicNs();
        list.addEntries(families);
        LaunchClock::report("fill_ms", msSince(start));
    }

    lettrino::fmMain window;
    start = monotonicNs();
    window.GetFonts();
    LaunchClock::report("getfonts_ms", msSince(start));
    LaunchClock::report("entries", double(window.fontList()->count()));
    std::_Exit(0);
}

} // namespace

int main(int argc, char **argv)
{
    const LaunchClock clock(argc, argv);
    const bool getFonts = argc > 2 && std::strcmp(argv[2], "getfonts") == 0;

    QApplication app(argc, argv);
    if (getFonts)
        timeGetFonts(app);

    lettrino::setUpApplication(app);
    LaunchClock::report("app_ms", clock.msSinceLaunch());
    lettrino::fmMain window;
    LaunchClock::report("constructed_ms", clock.msSinceLaunch());
    window.Form_Load();
    LaunchClock::report("loaded_ms", clock.msSinceLaunch());
    lettrino::bench::FirstFrameReporter firstPaint(clock);
    window.grid()->viewport()->installEventFilter(&firstPaint);
    window.showMaximized();
    return app.exec();
}
