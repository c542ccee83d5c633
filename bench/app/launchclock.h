#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace lettrino::bench {

// The monotonic clock in nanoseconds. It is the same clock in every process of the
// machine, so a child can measure from the moment its parent launched it.
inline std::int64_t monotonicNs()
{
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

// A helper program of the benchmarks gets its launch time as its first argument and
// reports figures as "name value" lines on its standard output.
class LaunchClock
{
public:
    LaunchClock(int argc, char **argv)
        : m_launchNs(argc > 1 ? std::strtoll(argv[1], nullptr, 10) : monotonicNs())
    { }

    double msSinceLaunch() const { return double(monotonicNs() - m_launchNs) / 1e6; }

    static void report(const char *name, double value)
    {
        std::printf("%s %.4f\n", name, value);
        std::fflush(stdout);
    }

private:
    std::int64_t m_launchNs;
};

// Reports the time from launch to the first painted frame of the widget it watches, then
// ends the program at once: what comes after the first frame is not measured.
class FirstFrameReporter : public QObject
{
public:
    explicit FirstFrameReporter(const LaunchClock &clock) : m_clock(clock) { }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // Runs after the repaint pass this paint belongs to, once its frame is flushed.
            QTimer::singleShot(0, [this] {
                LaunchClock::report("first_paint_ms", m_clock.msSinceLaunch());
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    const LaunchClock &m_clock;
    bool m_seen = false;
};

} // namespace lettrino::bench
