#include "printserver.h"

#include "cupslibrary.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QPrinter>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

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
        // Qt's print support takes itself down in a routine of its own as the application
        // ends, and routines run last added first: it is loaded here, on this thread,
        // before the wait is added, so that no thread is inside it when it goes.
        static_cast<void>(makePdfPrinter());
        qAddPostRoutine(waitForThreads);
        return true;
    }();
    Q_UNUSED(waitsAtEnd);
    {
        const std::lock_guard<std::mutex> lock(g_threadsMutex);
        ++g_threads;
    }
    // libcups keeps the server per thread: the new thread takes this one's. Where libcups
    // is not loaded yet, this thread has chosen none and the new one finds the same.
    QByteArray server;
    if (cupsLoaded() && cupsLibrary().problem.isEmpty())
        server = cupsLibrary().server();
    // Detached: a server that never answers must not hold up the end of the program.
    std::thread([server, job = std::move(job)] {
        {
            const std::lock_guard<std::mutex> question(g_questionMutex);
            if (!server.isEmpty())
                cupsLibrary().setServer(server.constData());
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
    // question fails at once. Without libcups Qt has no print system to ask either.
    const CupsLibrary &cups = cupsLibrary();
    const bool redirect = cups.problem.isEmpty();
    const QByteArray server(redirect ? cups.server() : nullptr);
    if (redirect)
        cups.setServer("/nonexistent/lettrino-no-print-server");
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (redirect)
        cups.setServer(server.constData());
    printer->setOutputFormat(QPrinter::PdfFormat);
    return printer;
}

} // namespace lettrino
