/*
 * Runs the benchmarks inside one QApplication, waits for widgets to paint, launches child programs
 * to be timed, and condenses samples into medians and extremes. The platform variable is set
 * before the application exists, and the children's environments are copied from this process
 * afterwards, so parent and children draw on the same platform. Child times run from a monotonic
 * reading taken just before launch, either passed to the child as its first argument or subtracted
 * from the timestamps in Qt's log.
 */
#include "benchsupport.h"

#include "launchclock.h"

#include "app/application.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QProcess>
#include <QThread>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace lettrino::bench {

void useOffscreenDesktop()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        return;
    qputenv("QT_QPA_PLATFORM",
            QByteArray("offscreen:configfile=") + QByteArray(LETTRINO_BENCH_SCREEN_CONFIG));
}

int runBenchmarks(int argc, char **argv, const std::function<void()> &registerLate,
                  const std::function<void()> &afterRuns)
{
    // Must come before the QApplication, which picks its platform plugin while it is constructed.
    useOffscreenDesktop();
    // Takes the benchmark library's own flags out of argv, then QApplication takes out Qt's; what
    // is left at the check below belongs to neither, and the run ends with 1 before measuring
    // anything.
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    // The same program-wide settings as the program itself makes.
    setUpApplication(app);
    if (registerLate)
        registerLate();
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (afterRuns)
        afterRuns();
    return 0;
}

PaintCounter::PaintCounter(QWidget *widget) : m_widget(widget)
{
    m_widget->installEventFilter(this);
}

PaintCounter::~PaintCounter()
{
    // The QPointer is null if the widget was destroyed first.
    if (m_widget)
        m_widget->removeEventFilter(this);
}

// Take `since` from count() before the action to be timed: a paint that came during the action
// then already satisfies the loop. The loop polls without sleeping, which keeps wake-up delay out
// of the figures. The timeout is checked only between event passes, so one long pass can overrun
// it.
bool PaintCounter::waitBeyond(int since, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The paint event comes inside the repaint pass, which also flushes the frame; once
    // processEvents() returns after it, the frame is complete.
    while (m_count <= since) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

bool PaintCounter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget && event->type() == QEvent::Paint)
        ++m_count;
    // False lets the event go on to the widget, which still paints as usual.
    return false;
}

Summary summarise(const std::vector<double> &samples)
{
    Summary summary;
    summary.count = samples.size();
    // No samples give all zeros; the code below needs at least one element.
    if (samples.empty())
        return summary;
    std::vector<double> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    // Five samples give sorted[2]; four give the mean of sorted[1] and sorted[2].
    summary.median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2.0;
    summary.mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / double(n);
    summary.best = sorted.front();
    summary.worst = sorted.back();
    // Nearest rank: 200 samples give ceil(198) - 1 = index 197. With fewer than 100 samples this
    // is the worst one.
    summary.p99 = sorted[std::min(n - 1, std::size_t(std::ceil(0.99 * double(n))) - 1)];
    // Searched in the unsorted samples, so that callers can look up what they recorded at the same
    // index; of equal worst samples the first counts.
    summary.worstIndex
        = std::size_t(std::max_element(samples.begin(), samples.end()) - samples.begin());
    return summary;
}

ChildFigures runReportingChild(const QString &program, const QStringList &arguments,
                               const QProcessEnvironment &environment, int timeoutMs)
{
    ChildFigures figures;
    QProcess process;
    process.setProcessEnvironment(environment);
    QStringList withLaunch = arguments;
    withLaunch.prepend(QString::number(monotonicNs()));
    process.start(program, withLaunch);
    if (!process.waitForStarted(timeoutMs)) {
        // A build running beside the benchmarks may be relinking the program just now.
        QThread::sleep(2);
        // A fresh launch time keeps the failed attempt and the pause out of the child's figures.
        withLaunch.first() = QString::number(monotonicNs());
        process.start(program, withLaunch);
    }
    if (!process.waitForStarted(timeoutMs)) {
        figures.error = QStringLiteral("%1 did not start: %2").arg(program, process.errorString());
        return figures;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        figures.error = QStringLiteral("%1 did not finish in time").arg(program);
        return figures;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        figures.error = QStringLiteral("%1 failed (exit %2): %3")
                            .arg(program)
                            .arg(process.exitCode())
                            .arg(QString::fromLocal8Bit(process.readAllStandardError()));
        return figures;
    }
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput())
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // "first_paint_ms 412.5000" is stored as 412.5; lines that are not one name and one number are
    // skipped, and a repeated name keeps its last value.
    for (const QString &line : lines) {
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool ok = false;
        const double value = parts.size() == 2 ? parts[1].toDouble(&ok) : 0.0;
        if (ok)
            figures.values.insert(parts[0], value);
    }
    if (figures.values.isEmpty())
        figures.error = QStringLiteral("%1 reported no figures").arg(program);
    return figures;
}

double firstFlushFromLog(const QString &program, const QString &paintedMarker,
                         const QProcessEnvironment &environment, QString *error)
{
    QProcessEnvironment logging = environment;
    logging.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.widgets.painting=true"));
    // The boot time is the monotonic clock that launch times are taken on.
    logging.insert(QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{time boot}|%{message}"));

    QProcess process;
    process.setProcessEnvironment(logging);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setReadChannel(QProcess::StandardError);
    const double launchMs = double(monotonicNs()) / 1e6;
    process.start(program, {});

    double result = -1.0;
    bool drewMarker = false;
    QElapsedTimer timer;
    timer.start();
    while (result < 0.0 && timer.elapsed() < 60000) {
        // Buffered lines are used up before waiting for new data. The wait ends after a second at
        // most, so that the time limit and the child's exit are noticed.
        if (!process.canReadLine() && !process.waitForReadyRead(1000)) {
            if (process.state() == QProcess::NotRunning)
                break;
            continue;
        }
        while (result < 0.0 && process.canReadLine()) {
            const QString line = QString::fromUtf8(process.readLine()).trimmed();
            const int bar = line.indexOf(QLatin1Char('|'));
            if (bar < 0)
                continue;
            const QStringView message = QStringView(line).mid(bar + 1);
            if (message.startsWith(u"Drawing ") && message.contains(paintedMarker))
                drewMarker = true;
            else if (drewMarker && message.startsWith(u"Flushing top level"))
                result = QStringView(line).left(bar).toDouble() * 1000.0 - launchMs;
        }
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
    }
    // `error` is written only on failure, so one string can serve several calls in a row and still
    // hold an earlier failure.
    if (result < 0.0 && error)
        *error = QStringLiteral("%1 showed no painted frame of %2").arg(program, paintedMarker);
    return result;
}

QProcessEnvironment environmentWithFonts(const QString &fontconfigFile)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!fontconfigFile.isEmpty())
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), fontconfigFile);
    return environment;
}

} // namespace lettrino::bench
