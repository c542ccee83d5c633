#include "printsamples.h"

#include "printerdevice.h"
#include "printingwindow.h"
#include "printmessagedisplay.h"
#include "printmodule.h"

#include "common/busypointer.h"
#include "common/checked.h"
#include "common/facefile.h"

#include <exception>

namespace lettrino {

namespace {

constexpr std::int32_t kSamplePointSize = 16;
constexpr std::int32_t kFitMargins = 5;
constexpr std::int32_t kBottomMargins = 4;

} // namespace

void PrintSamples(Module1 &module, PrintingWindow &window)
{
    PrinterDevice &printer = module.Printer();
    BusyPointer::setHourglass();
    window.setWindowEnabled(false);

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
        window.processEvents();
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
        for (std::size_t j = 0; j < module.SampleLines.size(); ++j) {
            window.processEvents();
            QString line = module.SampleLines[j];
            if (!sample.isEmpty()) {
                module.FitLine(sample, line, kFitMargins);
                module.SampleLines[j] = line;
            }
        }
        // Whatever is left of the sample after five lines is not printed.

        // The total is kept across a break: after one, the new page's position plus the
        // whole total so far is tested, in whatever font the header left.
        std::int32_t total = 0;
        for (const QString &line : module.SampleLines) {
            if (!line.isEmpty())
                total = checked::toInt32(double(total) + double(printer.textHeight(line)));
            const std::int32_t bottom
                = checked::sub(module.PaperHeight, checked::mul(kBottomMargins, module.TopMargin));
            const bool passesBottom = double(printer.currentY()) + double(total) > double(bottom);
            if (passesBottom && !pageHoldsOnlyHeader) {
                printer.newPage();
                window.processEvents();
                module.PrintPageHeader();
                pageHoldsOnlyHeader = true;
            }
        }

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
        pageHoldsOnlyHeader = false;
    }

    printer.endDocument();
    BusyPointer::setDefault();
    window.setWindowEnabled(true);
}

void PrintSampleCommand(Module1 &module, PrintingWindow &window, PrintMessageDisplay &messages)
{
    if (window.selectedCount() == 0) {
        messages.showWarning(QStringLiteral("请选择字体!"));
        return;
    }
    try {
        PrintSamples(module, window);
    } catch (const std::exception &error) {
        // Nothing of a failed run is printed, and the next run starts clean.
        module.Printer().abandonDocument();
        module.SampleLines.fill(QString());
        window.setWindowEnabled(true);
        BusyPointer::setDefault();
        messages.showError(QStringLiteral("打印样张失败：%1").arg(QString::fromUtf8(error.what())));
    }
    window.RefreshFontList();
}

} // namespace lettrino
