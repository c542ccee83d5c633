#include "spoolsignals.h"

#include <QFile>

#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>

#include <unistd.h>

namespace lettrino {

namespace {

// A signal handler may neither allocate nor lock, so the names wait in fixed slots, each
// claimed and released through an atomic state. One document is open at a time; the rest
// are room for a second printer device.
enum SlotState : int { kFree, kFilling, kArmed };

struct Slot
{
    std::atomic<int> state {kFree};
#ifdef PATH_MAX
    char name[PATH_MAX] = {};
#else
    char name[4096] = {};
#endif
};

static_assert(std::atomic<int>::is_always_lock_free, "the handler reads the slots lock-free");

std::array<Slot, 4> g_slots;

extern "C" void removeSpoolsAndEnd(int signal)
{
    for (Slot &slot : g_slots) {
        if (slot.state.load() == kArmed)
            ::unlink(slot.name);
    }
    // The handler was reset to the default on entry; the signal, blocked while the handler
    // runs, ends the program as soon as it returns.
    ::raise(signal);
}

} // namespace

void removeSpoolsWhenSignalled()
{
    // A write past the file-size limit would end the program by SIGXFSZ and leave its spool
    // behind; ignored, the write fails with EFBIG like a write to a full disk, and the run
    // reports it.
    ::signal(SIGXFSZ, SIG_IGN);
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        struct sigaction previous = {};
        if (::sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = removeSpoolsAndEnd;
        sigfillset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &action, nullptr);
    }
}

SpoolRegistration::SpoolRegistration(const QString &fileName)
{
    const QByteArray name = QFile::encodeName(fileName);
    for (std::size_t i = 0; i < g_slots.size(); ++i) {
        Slot &slot = g_slots[i];
        if (std::size_t(name.size()) >= sizeof slot.name)
            return;
        int expected = kFree;
        if (!slot.state.compare_exchange_strong(expected, kFilling))
            continue;
        std::memcpy(slot.name, name.constData(), std::size_t(name.size()) + 1);
        slot.state.store(kArmed);
        m_slot = int(i);
        return;
    }
}

SpoolRegistration::~SpoolRegistration()
{
    if (m_slot >= 0)
        g_slots[std::size_t(m_slot)].state.store(kFree);
}

} // namespace lettrino
