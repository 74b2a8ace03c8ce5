/*
 * Turns termination signals into a Qt signal. The handler can run at any moment, so it only stores
 * the number and writes it as one byte to a socket pair; the notifier reads the byte in the event
 * loop and emits terminationRequested. received() reads the stored number without waiting for that
 * loop.
 */
#include "termination_signals.h"

#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_pipe[2] = {-1, -1};
std::atomic<int> g_received{0};
static_assert(std::atomic<int>::is_always_lock_free, "set from a signal handler");

void onSignal(int number) {
    // Stored first, so received() is right even when the write fails.
    g_received.store(number, std::memory_order_relaxed);
    const unsigned char byte = static_cast<unsigned char>(number);
    // Nothing but an async-signal-safe write here.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &byte, 1);
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent) {
    g_received = 0;
    // Without the pair no handler is installed and the signals keep their former effect.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return;
    ::fcntl(g_pipe[0], F_SETFL, O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        // One byte for each activation: SIGTERM, 15 on Linux, arrives as 15, and bytes still
        // waiting activate the notifier again.
        unsigned char byte = 0;
        if (::read(g_pipe[1], &byte, 1) == 1)
            emit terminationRequested(byte);
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int number : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(number, &action, nullptr);
}

bool TerminationSignals::received() {
    return g_received.load(std::memory_order_relaxed) != 0;
}

TerminationSignals::~TerminationSignals() {
    // The default action returns before the descriptors close, so a later signal does not write to
    // a closed one.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    for (int number : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(number, &action, nullptr);
    delete m_notifier;
    m_notifier = nullptr;
    for (int &fd : g_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}
