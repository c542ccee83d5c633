#pragma once

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <windows.h>

#include <cstdio>

namespace lettrino::bench {

// Milliseconds since this process was created, as the system counts them.
inline double sinceProcessCreation()
{
    FILETIME created, exited, kernel, user, now;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    GetSystemTimeAsFileTime(&now);
    const auto ticks = [](const FILETIME &t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    return static_cast<double>(ticks(now) - ticks(created)) / 10000.0;
}

inline bool tracing()
{
    static const bool on = qEnvironmentVariableIsSet("LETTRINO_STARTUP_TRACE");
    return on;
}

// With LETTRINO_STARTUP_TRACE set, prints to the error output the time since process
// creation and the processor time so far, with the step just done: where start-up goes,
// step by step. Unset, it costs nothing measurable.
inline void traceStep(const char *step)
{
    if (!tracing())
        return;
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const auto ticks = [](const FILETIME &t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    };
    std::fprintf(stderr, "%8.1f ms (processor %7.1f ms) %s\n", sinceProcessCreation(),
                 static_cast<double>(ticks(kernel) + ticks(user)) / 10000.0, step);
}

// Prints the time to the first paint of the window and ends the program once that paint
// is done. Traced, each widget's paint up to then is a step.
class FirstFrame : public QObject
{
public:
    explicit FirstFrame(QWidget *window) : m_window(window) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (!m_done && tracing() && event->type() == QEvent::Paint && widget) {
            const QByteArray step = QByteArray("painting ") + widget->metaObject()->className()
                + ' ' + widget->objectName().toUtf8();
            traceStep(step.constData());
        }
        if (!m_seen && event->type() == QEvent::Paint && widget && widget->window() == m_window) {
            m_seen = true;
            // After this paint and the ones queued with it have reached the screen.
            QTimer::singleShot(0, [this] {
                m_done = true;
                traceStep("first frame");
                std::printf("first frame after %.1f ms\n", sinceProcessCreation());
                std::fflush(stdout);
                QApplication::quit();
            });
        }
        return false;
    }

private:
    QWidget *m_window;
    bool m_seen = false;
    bool m_done = false;
};

} // namespace lettrino::bench
