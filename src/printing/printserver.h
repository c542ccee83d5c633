#pragma once

#include <QString>

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QPrinter;

namespace lettrino {

// The print server may be slow, or take a connection and never answer (a hung server, a
// network server gone dark). The window's thread never waits on it for longer than this.
constexpr int kPrintServerWaitMs = 3000;

// What the user is told of a print server that has not answered in time.
QString printServerSilent();

// Runs job on a thread of its own that talks to the print server this thread talks to.
void runOnPrintServerThread(std::function<void()> job);

// Runs query there and waits for its result at most kPrintServerWaitMs; nothing when it has
// not finished by then (it goes on alone and its result is dropped). The query must own
// everything it uses.
template<typename T> std::optional<T> askPrintServer(std::function<T()> query)
{
    struct Answer
    {
        std::mutex mutex;
        std::condition_variable ready;
        std::optional<T> value;
    };
    const auto answer = std::make_shared<Answer>();
    runOnPrintServerThread([answer, query = std::move(query)] {
        T value = query();
        const std::lock_guard<std::mutex> lock(answer->mutex);
        answer->value = std::move(value);
        answer->ready.notify_all();
    });
    std::unique_lock<std::mutex> lock(answer->mutex);
    answer->ready.wait_for(lock, std::chrono::milliseconds(kPrintServerWaitMs),
                           [&] { return answer->value.has_value(); });
    return answer->value;
}

// A printer for PDF output, made without asking the print server for its printers (a new
// QPrinter asks for the default one).
std::unique_ptr<QPrinter> makePdfPrinter();

} // namespace lettrino
