// Prints sample sheets of many fonts slowly, for a test to end it by a signal mid-run.
//
// print_until_signalled pdf FILE | queue NAME [FONTS]
//
// Writes "printing" on standard output once the document is open, then goes on for as long
// as it is let; given a number of fonts, it prints that many at full speed and ends. It hooks
// up the signals as the program's main() does.
#include "fakewindow.h"

#include "printing/printdestination.h"
#include "printing/printmodule.h"
#include "printing/printsamples.h"
#include "printing/qtprinterdevice.h"
#include "printing/spoolsignals.h"

#include <QGuiApplication>
#include <QThread>

#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
    // As a program started from a terminal has them: a test runner started in the
    // background may pass the signals on ignored, which the program keeps so.
    for (const int signal : {SIGTERM, SIGHUP, SIGINT})
        std::signal(signal, SIG_DFL);
    QGuiApplication app(argc, argv);
    lettrino::removeSpoolsWhenSignalled();
    const QStringList arguments = app.arguments();
    if (arguments.size() != 3 && arguments.size() != 4)
        return 2;
    const bool slow = arguments.size() == 3;
    const int fonts = slow ? 100000 : arguments.at(3).toInt();

    lettrino::PrinterChoice choice;
    if (arguments.at(1) == QLatin1String("pdf")) {
        choice.output = lettrino::PrinterChoice::Output::PdfFile;
        choice.pdfFileName = arguments.at(2);
    } else {
        choice.printerName = arguments.at(2);
    }
    lettrino::PrintDestination destination(choice);
    lettrino::QtPrinterDevice device(destination);
    lettrino::Module1 module(device);
    module.HeaderFontName = QStringLiteral("Arial");

    lettrino::test::FakeWindow window;
    for (int i = 0; i < fonts; ++i)
        window.items.append({QStringLiteral("DejaVu Sans"), true});
    bool told = false;
    window.onProcessEvents = [&] {
        if (!told && device.isDocumentOpen()) {
            std::puts("printing");
            std::fflush(stdout);
            told = true;
        }
        if (slow)
            QThread::msleep(2);
    };
    lettrino::test::FakeMessages messages;
    lettrino::PrintSampleCommand(module, window, messages);
    for (const QString &error : messages.errors)
        std::fprintf(stderr, "%s\n", qPrintable(error));
    return messages.errors.isEmpty() ? 0 : 1;
}
