#pragma once

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <vector>

class QWidget;

namespace lettrino::bench {

// Qt's offscreen platform with one 1920 x 1080 screen at 96 dpi, a common desktop, unless
// QT_QPA_PLATFORM already names a platform. Child processes inherit the choice.
void useOffscreenDesktop();

// Runs the benchmarks inside one QApplication. `registerLate` may register benchmarks
// that need the application (for instance to size a sweep); `afterRuns` prints summaries.
int runBenchmarks(int argc, char **argv, const std::function<void()> &registerLate = {},
                  const std::function<void()> &afterRuns = {});

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget);
    ~PaintCounter() override;

    int count() const { return m_count; }

    // Processes events until the widget has been painted more often than `since` times.
    // The paint has finished and the window's frame is flushed when this returns true.
    bool waitBeyond(int since, int timeoutMs = 10000);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_widget;
    int m_count = 0;
};

struct Summary
{
    std::size_t count = 0;
    double median = 0.0;
    double mean = 0.0;
    double best = 0.0;
    double p99 = 0.0; // 99 of 100 samples are at most this
    double worst = 0.0;
    std::size_t worstIndex = 0; // index of the worst sample in the order given
};

Summary summarise(const std::vector<double> &samples);

// The figures that a helper program reported ("name value" lines), or why it failed.
struct ChildFigures
{
    QMap<QString, double> values;
    QString error;
    bool ok() const { return error.isEmpty(); }
    double value(const QString &name) const { return values.value(name, -1.0); }
};

// Launches `program` with its launch time as the first argument, then `arguments`, and
// waits for its end.
ChildFigures runReportingChild(const QString &program, const QStringList &arguments,
                               const QProcessEnvironment &environment, int timeoutMs = 120000);

// Launches `program` as it is and reads Qt's own painting log until the first frame that
// drew a widget whose description contains `paintedMarker` is flushed; then ends the
// program. Returns the milliseconds from launch to that flush, or a negative value and
// `error`. The log adds its own cost, alike for every program measured this way.
double firstFlushFromLog(const QString &program, const QString &paintedMarker,
                         const QProcessEnvironment &environment, QString *error);

// The environment of this process with FONTCONFIG_FILE set, or left as it is when
// `fontconfigFile` is empty.
QProcessEnvironment environmentWithFonts(const QString &fontconfigFile);

} // namespace lettrino::bench
