#include "printserver.h"

#include <QByteArray>
#include <QPrinter>

#include <thread>

#ifndef Q_OS_WIN
#include <cups/cups.h>
#endif

namespace lettrino {

QString printServerSilent()
{
    return QStringLiteral("打印服务在 %1 秒内没有应答。仍可输出到 PDF 文件。")
        .arg(kPrintServerWaitMs / 1000);
}

void runOnPrintServerThread(std::function<void()> job)
{
#ifdef Q_OS_WIN
    // The system's printers answer through its own spooler.
    job();
#else
    // libcups keeps the server per thread: the new thread takes this one's.
    const QByteArray server(cupsServer());
    // Detached: a server that never answers must not hold up the end of the program.
    std::thread([server, job = std::move(job)] {
        cupsSetServer(server.constData());
        job();
    }).detach();
#endif
}

std::unique_ptr<QPrinter> makePdfPrinter()
{
#ifdef Q_OS_WIN
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
#else
    // For the moment of its making this thread's libcups talks to no server at all, so the
    // question fails at once.
    const QByteArray server(cupsServer());
    cupsSetServer("/nonexistent/lettrino-no-print-server");
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    cupsSetServer(server.constData());
#endif
    printer->setOutputFormat(QPrinter::PdfFormat);
    return printer;
}

} // namespace lettrino
