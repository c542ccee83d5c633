// Starts the main window as the program does, then measures one thing in this process and
// reports figures as "name value" lines:
//   scale_probe switch CLICKS   CLICKS font switches, each a click on a list entry through
//                               to the grid's repaint, spread over the whole list
//   scale_probe print PDFFILE   Select All, then the print command, to a PDF file
//   scale_probe setup OPENINGS  the printer setup command through to the dialog's first
//                               painted frame, OPENINGS times (the first one alone meets
//                               the dialog's captions never laid out before)
// Peak memory is the process's own (ru_maxrss) and, before the measured step, VmHWM.
#include "benchsupport.h"

#include "app/application.h"
#include "app/mainwindow.h"
#include "app/fontlistbox.h"
#include "charmap/fontviewwindow.h"
#include "printing/printdestination.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace lettrino;

void report(const char *name, double value)
{
    std::printf("%s %.4f\n", name, value);
    std::fflush(stdout);
}

[[noreturn]] void fail(const QString &why)
{
    std::fprintf(stderr, "scale_probe: %s\n", qPrintable(why));
    std::exit(1);
}

double peakKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss);
}

double highWaterKiB()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(1 << 12, '\n');
    }
    return -1;
}

double median(std::vector<double> samples)
{
    if (samples.empty())
        return -1;
    std::sort(samples.begin(), samples.end());
    const std::size_t n = samples.size();
    return n % 2 ? samples[n / 2] : (samples[n / 2 - 1] + samples[n / 2]) / 2.0;
}

// Every message box that comes up is noted and closed, so that a failed run is reported
// instead of waiting for a person.
class ModalCloser : public QObject
{
public:
    ModalCloser()
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            auto *box = qobject_cast<QMessageBox *>(modal);
            m_seen.append(box ? box->text() : modal->metaObject()->className());
            modal->close();
        });
        m_timer.start(50);
    }

    const QStringList &seen() const { return m_seen; }

private:
    QTimer m_timer;
    QStringList m_seen;
};

void measureSwitches(fmMain &window, bench::PaintCounter &gridPaints, int clicks)
{
    FontListBox *list = window.fontList();
    const int entries = list->count();
    if (entries < 2 || clicks < 1)
        fail(QStringLiteral("a font switch needs two fonts at least"));
    clicks = std::min(clicks, entries - 1);

    // Rows spread over the whole list, none of them the entry chosen at start-up.
    std::vector<int> rows;
    for (int k = 0; k < clicks; ++k)
        rows.push_back(1 + int(qint64(k) * (entries - 1) / clicks));

    const auto switchTo = [&](int row) {
        QListWidgetItem *item = list->item(row);
        list->scrollToItem(item);
        QCoreApplication::processEvents();
        const QPoint centre = list->visualItemRect(item).center();
        const int before = gridPaints.count();
        QElapsedTimer timer;
        timer.start();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        if (!gridPaints.waitBeyond(before))
            fail(QStringLiteral("the grid was not repainted after choosing %1").arg(item->text()));
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (list->currentRow() != row || list->selectedCount() != 1)
            fail(QStringLiteral("the click did not choose %1").arg(item->text()));
        return ms;
    };

    // First appearances, then a second pass with every face loaded; between two passes
    // the entry chosen last is followed by the first one, so each click changes the face.
    std::vector<double> first, again;
    for (int row : rows)
        first.push_back(switchTo(row));
    switchTo(0);
    for (int row : rows)
        again.push_back(switchTo(row));

    report("switches", double(rows.size()));
    report("switch_ms", median(first));
    report("switch_worst_ms", *std::max_element(first.begin(), first.end()));
    report("switch_again_ms", median(again));
}

// Notes the time of the first painted frame of the printer setup dialog, then closes it.
class DialogShown : public QObject
{
public:
    explicit DialogShown(const QElapsedTimer &since) : m_since(since)
    {
        qApp->installEventFilter(this);
    }
    ~DialogShown() override { qApp->removeEventFilter(this); }

    double ms() const { return m_ms; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_ms < 0 && event->type() == QEvent::Paint) {
            auto *dialog = qobject_cast<QDialog *>(watched);
            if (dialog && dialog->objectName() == QLatin1String("cdl1")) {
                // The frame is flushed once this paint pass is over; the timer runs after it.
                QTimer::singleShot(0, dialog, [this, dialog] {
                    m_ms = double(m_since.nsecsElapsed()) / 1e6;
                    dialog->reject();
                });
            }
        }
        return false;
    }

private:
    const QElapsedTimer &m_since;
    double m_ms = -1;
};

void measureSetupDialog(fmMain &window, int openings)
{
    auto *setup = window.findChild<QAction *>(QStringLiteral("mnSetupPrinter"));
    if (!setup)
        fail(QStringLiteral("the window has no printer setup command"));
    std::vector<double> times;
    for (int k = 0; k < std::max(openings, 1); ++k) {
        QElapsedTimer timer;
        timer.start();
        DialogShown shown(timer);
        setup->trigger();
        if (shown.ms() < 0)
            fail(QStringLiteral("the printer setup dialog was never painted"));
        times.push_back(shown.ms());
    }
    report("setup_first_ms", times.front());
    if (times.size() > 1) {
        times.erase(times.begin());
        report("setup_again_ms", median(times));
    }
}

void measurePrinting(fmMain &window, const QString &pdfFile)
{
    PrinterChoice choice;
    choice.output = PrinterChoice::Output::PdfFile;
    choice.pdfFileName = pdfFile;
    choice.pageSize = QPageSize(QPageSize::A4);
    window.printDestination().setChoice(choice);
    QFile::remove(pdfFile);

    auto *selectAll = window.findChild<QPushButton *>(QStringLiteral("cmSelectAll"));
    auto *print = window.findChild<QAction *>(QStringLiteral("mnPrintSample"));
    if (!selectAll || !print)
        fail(QStringLiteral("the window has no Select All button or print command"));
    QTest::mouseClick(selectAll, Qt::LeftButton);
    FontListBox *list = window.fontList();
    if (list->selectedCount() != list->count())
        fail(QStringLiteral("Select All selected %1 of %2 fonts")
                 .arg(list->selectedCount())
                 .arg(list->count()));

    ModalCloser closer;
    QElapsedTimer timer;
    timer.start();
    print->trigger();
    const double ms = double(timer.nsecsElapsed()) / 1e6;

    if (!closer.seen().isEmpty())
        fail(QStringLiteral("printing showed a message: %1").arg(closer.seen().join(u" | ")));
    if (!window.isEnabled())
        fail(QStringLiteral("the window stayed disabled after printing"));
    const QFileInfo pdf(pdfFile);
    if (!pdf.exists() || pdf.size() == 0)
        fail(QStringLiteral("no PDF file was written to %1").arg(pdfFile));
    report("print_ms", ms);
    report("pdf_bytes", double(pdf.size()));
}

} // namespace

int main(int argc, char **argv)
{
    const bool switching = argc == 3 && std::strcmp(argv[1], "switch") == 0;
    const bool printing = argc == 3 && std::strcmp(argv[1], "print") == 0;
    const bool settingUp = argc == 3 && std::strcmp(argv[1], "setup") == 0;
    if (!switching && !printing && !settingUp) {
        std::fprintf(stderr, "usage: scale_probe switch CLICKS | scale_probe print PDFFILE"
                             " | scale_probe setup OPENINGS\n");
        return 2;
    }
    bench::useOffscreenDesktop();
    QApplication app(argc, argv);
    setUpApplication(app);

    QElapsedTimer startup;
    startup.start();
    fmMain window;
    window.Form_Load();
    bench::PaintCounter gridPaints(window.grid()->viewport());
    window.showMaximized();
    if (!gridPaints.waitBeyond(0))
        fail(QStringLiteral("the grid was never painted"));
    report("startup_ms", double(startup.nsecsElapsed()) / 1e6);
    report("families", double(window.fontList()->count()));
    report("rss_before_kib", highWaterKiB());

    if (switching)
        measureSwitches(window, gridPaints, QString::fromLocal8Bit(argv[2]).toInt());
    else if (settingUp)
        measureSetupDialog(window, QString::fromLocal8Bit(argv[2]).toInt());
    else
        measurePrinting(window, QString::fromLocal8Bit(argv[2]));
    report("peak_rss_kib", peakKiB());
    return 0;
}
