#include "printsamples.h"

#include "printerdevice.h"
#include "printingwindow.h"
#include "printmessagedisplay.h"
#include "printmodule.h"
#include "printprogress.h"
#include "scriptsample.h"

#include "common/busypointer.h"
#include "common/checked.h"
#include "common/facefile.h"

#include <exception>

namespace lettrino {

namespace {

constexpr std::int32_t kSamplePointSize = 16;
constexpr std::int32_t kFitMargins = 5;
constexpr std::int32_t kBottomMargins = 4;
// Far more than the script lines hold of any block; the rest is dropped as it is fitted.
constexpr int kScriptCharacters = 256;

// Processes pending window events where the run may show its progress and be stopped.
class Checkpoint
{
public:
    Checkpoint(PrintingWindow &window, PrintProgress *progress)
        : m_window(window), m_progress(progress)
    { }

    void operator()()
    {
        if (m_progress)
            m_progress->progressed(font, pages);
        m_window.processEvents();
        if (m_progress && m_progress->cancelRequested())
            throw PrintCancelled();
    }

    int font = 0;
    int pages = 1;

private:
    PrintingWindow &m_window;
    PrintProgress *m_progress;
};

// Tells the progress that a run has ended, however it ends.
class ProgressScope
{
public:
    ProgressScope(PrintProgress *progress, int fonts) : m_progress(progress)
    {
        if (m_progress)
            m_progress->started(fonts);
    }
    ~ProgressScope()
    {
        if (m_progress)
            m_progress->finished();
    }
    ProgressScope(const ProgressScope &) = delete;
    ProgressScope &operator=(const ProgressScope &) = delete;

private:
    PrintProgress *m_progress;
};

} // namespace

void PrintSamples(Module1 &module, PrintingWindow &window, PrintProgress *progress)
{
    PrinterDevice &printer = module.Printer();
    BusyPointer::setHourglass();
    window.setWindowEnabled(false);
    const ProgressScope progressScope(progress, window.selectedCount());
    Checkpoint checkpoint(window, progress);

    module.GetPrinterMetrics();
    module.PrintPageHeader();
    // A page that holds nothing but its header gains nothing from a break: a block too
    // tall for it would be as tall on a fresh page, and each break would leave a page
    // with only a header behind.
    bool pageHoldsOnlyHeader = true;

    const int count = window.count();
    for (int i = 0; i < count; ++i) {
        if (!window.isSelected(i))
            continue;
        const QString fontName = window.itemText(i);
        ++checkpoint.font;
        checkpoint();
        if (fontName.isEmpty())
            continue;

        // A face that cannot be drawn gets the reason in place of its sample, in the name
        // face: no other font prints under its name, nothing is read from a changed file.
        QString problem = faceFileProblem(fontName);
        if (problem.isEmpty()) {
            module.SetSampleFont(fontName, kSamplePointSize);
            problem = drawnFaceProblem(fontName, printer.drawingFace(Module1::PrintableAscii()));
        }
        if (!problem.isEmpty())
            module.SetNameFont();
        QString sample = problem.isEmpty() ? Module1::PrintableAscii() : problem;
        const auto fit = [&](QString &text, QString &entry) {
            QString line = entry;
            if (!text.isEmpty()) {
                module.FitLine(text, line, kFitMargins);
                entry = line;
            }
        };
        for (QString &entry : module.SampleLines) {
            checkpoint();
            fit(sample, entry);
        }
        // Whatever is left of the sample after five lines is not printed, and so it is
        // with the script's text after its lines.
        QString script
            = problem.isEmpty() ? scriptSample(printer.characterMap(), kScriptCharacters) : QString();
        for (QString &entry : module.ScriptLines)
            fit(script, entry);

        // The total is kept across a break: after one, the new page's position plus the
        // whole total so far is tested, in whatever font the header left. The script's
        // lines count as the sample's, so that no break falls inside a block.
        std::int32_t total = 0;
        const auto testBreak = [&](const QString &line) {
            if (!line.isEmpty())
                total = checked::toInt32(double(total) + double(printer.textHeight(line)));
            const std::int32_t bottom
                = checked::sub(module.PaperHeight, checked::mul(kBottomMargins, module.TopMargin));
            const bool passesBottom = double(printer.currentY()) + double(total) > double(bottom);
            if (passesBottom && !pageHoldsOnlyHeader) {
                printer.newPage();
                ++checkpoint.pages;
                checkpoint();
                module.PrintPageHeader();
                pageHoldsOnlyHeader = true;
            }
        };
        for (const QString &line : module.SampleLines)
            testBreak(line);
        for (const QString &line : module.ScriptLines)
            testBreak(line);

        module.SetNameFont();
        module.PrintLine(QString());
        module.PrintLine(fontName);
        if (problem.isEmpty())
            module.SetSampleFont(fontName, kSamplePointSize);
        for (QString &line : module.SampleLines) {
            if (!line.isEmpty())
                module.PrintLine(line);
            line.clear();
        }
        for (QString &line : module.ScriptLines) {
            if (!line.isEmpty())
                module.PrintLine(line);
            line.clear();
        }
        pageHoldsOnlyHeader = false;
    }

    printer.endDocument();
    BusyPointer::setDefault();
    window.setWindowEnabled(true);
}

void PrintSampleCommand(Module1 &module, PrintingWindow &window, PrintMessageDisplay &messages,
                        PrintProgress *progress)
{
    if (window.selectedCount() == 0) {
        messages.showWarning(QStringLiteral("请选择字体!"));
        return;
    }
    // Nothing of a failed or cancelled run is printed, and the next run starts clean.
    const auto recover = [&] {
        module.Printer().abandonDocument();
        module.SampleLines.fill(QString());
        module.ScriptLines.fill(QString());
        window.setWindowEnabled(true);
        BusyPointer::setDefault();
    };
    try {
        PrintSamples(module, window, progress);
    } catch (const PrintCancelled &) {
        recover();
    } catch (const std::exception &error) {
        recover();
        messages.showError(QStringLiteral("打印样张失败：%1").arg(QString::fromUtf8(error.what())));
    }
    window.RefreshFontList();
}

} // namespace lettrino
