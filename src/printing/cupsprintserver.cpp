#include "printserver.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QPrinter>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <cups/cups.h>

namespace lettrino {

namespace {

// The threads still asking. The application waits a moment for them when it ends, so that
// none is inside Qt's print support while the application takes it down.
std::mutex g_threadsMutex;
std::condition_variable g_threadsDone;
int g_threads = 0;
std::atomic<bool> g_applicationGone {false};
// One question at a time: Qt's print support is not known to take them from several threads
// at once. Behind a question that hangs the others wait too, and their callers stop waiting.
std::mutex g_questionMutex;

void waitForThreads()
{
    g_applicationGone = true;
    std::unique_lock<std::mutex> lock(g_threadsMutex);
    g_threadsDone.wait_for(lock, std::chrono::milliseconds(kPrintServerWaitMs),
                           [] { return g_threads == 0; });
}

} // namespace

void runOnPrintServerThread(std::function<void()> job)
{
    static const bool waitsAtEnd = [] {
        qAddPostRoutine(waitForThreads);
        return true;
    }();
    Q_UNUSED(waitsAtEnd);
    {
        const std::lock_guard<std::mutex> lock(g_threadsMutex);
        ++g_threads;
    }
    // libcups keeps the server per thread: the new thread takes this one's.
    const QByteArray server(cupsServer());
    // Detached: a server that never answers must not hold up the end of the program.
    std::thread([server, job = std::move(job)] {
        {
            const std::lock_guard<std::mutex> question(g_questionMutex);
            cupsSetServer(server.constData());
            if (!g_applicationGone)
                job();
        }
        const std::lock_guard<std::mutex> lock(g_threadsMutex);
        --g_threads;
        g_threadsDone.notify_all();
    }).detach();
}

std::unique_ptr<QPrinter> makePdfPrinter()
{
    // For the moment of its making this thread's libcups talks to no server at all, so the
    // question fails at once.
    const QByteArray server(cupsServer());
    cupsSetServer("/nonexistent/lettrino-no-print-server");
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    cupsSetServer(server.constData());
    printer->setOutputFormat(QPrinter::PdfFormat);
    return printer;
}

} // namespace lettrino
